// tapeunit: the paper tape reader. Reads its button images and tapes relative to the folder
// it runs in: the folder it is started in, or, started from an installed package anywhere
// else, the simulator's folder in the user's home.

#include "displayCheck.h"
#include "tape_unit.h"
#include "workingFolder.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    // Without a display Qt would abort with advice to reinstall; say what is missing instead.
    if (!DisplayCheck::reachable(DisplayCheck::forThisProcess(argc, argv))) {
        std::fprintf(stderr, "tapeunit: needs a display (DISPLAY or WAYLAND_DISPLAY) to show its window\n");
        return 1;
    }
    QApplication app(argc, argv);
    const WorkingFolder place = WorkingFolder::forThisProcess();
    // Started from the desktop menu, nobody reads standard error: the box is what is seen.
    if (const std::optional<QString> obstacle = place.obstacle(QStringLiteral("tapeunit"))) {
        const QString report = QStringLiteral("tapeunit cannot start: %1").arg(*obstacle);
        std::fprintf(stderr, "%s\n", qPrintable(report));
        QMessageBox::critical(nullptr, QStringLiteral("TAPEUNIT"), report);
        return 1;
    }
    for (const QString& problem : place.enter())
        std::fprintf(stderr, "tapeunit: %s\n", qPrintable(problem));
    // Closing the window ends the program a second later, not at once.
    app.setQuitOnLastWindowClosed(false);
    tapeunit::TapeUnit unit;
    unit.window().show();
    unit.start_service(5000);
    return app.exec();
}
