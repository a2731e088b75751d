// taviksim: the TAVIK-B front panel simulator. Runs in its working directory, which holds
// the images, sounds and programs folders.

#include "panel/platform.h"
#include "panel/qtDialogs.h"
#include "panel/simulator.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QtDialogs dialogs;
    const QString workingDir = QDir::currentPath();

    QString error;
    std::unique_ptr<Simulator> simulator = Simulator::create(Platform::fromHost(), workingDir, dialogs, &error);
    if (!simulator) {
        const QString report = QStringLiteral("taviksim cannot start: %1\n(working directory: %2)").arg(error, workingDir);
        std::fprintf(stderr, "%s\n", qPrintable(report));
        dialogs.showError(nullptr, QStringLiteral("TAVIK-B"), report);
        return 1;
    }
    simulator->start();
    return app.exec();
}
