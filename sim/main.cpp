// taviksim: the TAVIK-B front panel simulator. Runs in its working directory, which holds
// the images, sounds and programs folders: the folder it is started in, or, started from an
// installed package anywhere else, a folder of its own in the user's home.

#include "application.h"
#include "batch/batchRunner.h"
#include "displayCheck.h"
#include "fontWarmUp.h"
#include "panel/platform.h"
#include "panel/qtDialogs.h"
#include "workingFolder.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    // The grading runner: no window, no display, no working folder of its own.
    if (BatchRunner::wanted(argc, argv))
        return BatchRunner::main(argc, argv);
    // Without a display Qt would abort with advice to reinstall; say what is missing instead.
    if (!DisplayCheck::reachable(DisplayCheck::forThisProcess(argc, argv))) {
        std::fprintf(stderr, "taviksim: needs a display (DISPLAY or WAYLAND_DISPLAY) to show its windows; "
                             "taviksim --batch runs programs without one\n");
        return 1;
    }
    FontWarmUp fonts;
    QApplication app(argc, argv);
    fonts.finish();
    QtDialogs dialogs;
    const WorkingFolder place = WorkingFolder::forThisProcess();
    // Started from the desktop menu, nobody reads standard error: the box is what is seen.
    if (const std::optional<QString> obstacle = place.obstacle(QStringLiteral("taviksim"))) {
        const QString report = QStringLiteral("taviksim cannot start: %1").arg(*obstacle);
        std::fprintf(stderr, "%s\n", qPrintable(report));
        dialogs.showError(nullptr, QStringLiteral("TAVIK-B"), report);
        return 1;
    }
    for (const QString& problem : place.enter())
        std::fprintf(stderr, "taviksim: %s\n", qPrintable(problem));
    const QString workingDir = QDir::currentPath();

    QString error;
    std::unique_ptr<Application> application = Application::create(Platform::fromHost(), workingDir, dialogs, &error);
    if (!application) {
        const QString report = QStringLiteral("taviksim cannot start: %1\n(working directory: %2)").arg(error, workingDir);
        std::fprintf(stderr, "%s\n", qPrintable(report));
        dialogs.showError(nullptr, QStringLiteral("TAVIK-B"), report);
        return 1;
    }
    application->start();
    // The main window may be closed while the boot program's first instruction still waits,
    // before the event loop below has started: the request to quit must not be lost.
    if (application->finished())
        return 0;
    return app.exec();
}
