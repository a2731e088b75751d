// Start-up of the simulator beside a bare Qt window with one graphics view, and beside four
// empty windows of the simulator's sizes (what the window system alone asks of four windows):
// the time from the process's start to its main window being shown and painted, with the
// events that came with it; the time until every window has painted; and the peak memory
// then, each in a process of its own. The run directory must hold no boot program, whose
// iconified editor would never paint.
//
// Usage: bench_startup bare
//        bench_startup bare4
//        bench_startup sim RUN_DIR
// Each prints one line: "<ms from process start to the main window's first paint>
// <peak RSS KiB once every window has painted> <ms to every window's first paint>".
// tools/bench/bench_startup.sh runs them by turns and prints the medians and the ratios.

#include "application.h"
#include "fontWarmUp.h"
#include "panel/firstPaint.h"
#include "panel/platform.h"
#include "panel/qtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>
#include <optional>

namespace {

// Milliseconds since the process began, from the kernel's start time of this process.
double msSinceProcessStart()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::FILE* stat = std::fopen("/proc/self/stat", "r");
    unsigned long long startTicks = 0;
    if (stat) {
        char buffer[1024] = {};
        const std::size_t read = std::fread(buffer, 1, sizeof buffer - 1, stat);
        std::fclose(stat);
        buffer[read] = '\0';
        // Field 22 is the start time; the name in field 2 may hold blanks, so count after ')'.
        const char* at = std::strrchr(buffer, ')');
        for (int field = 2; at && field < 22; ++field)
            at = std::strchr(at + 1, ' ');
        if (at)
            startTicks = std::strtoull(at + 1, nullptr, 10);
    }
    const double startMs = 1000.0 * static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 - startMs;
}

// Notes the first window's paint and, once every window has painted, prints the line and
// ends the event loop.
class Paints {
public:
    explicit Paints(const std::vector<QWidget*>& windows) : waiting(static_cast<int>(windows.size()))
    {
        for (QWidget* window : windows)
            new FirstPaint(window, [this] { painted(); });
        // A window that never paints would leave the benchmark waiting for ever.
        QTimer::singleShot(10000, [] {
            std::fprintf(stderr, "bench_startup: a window never painted\n");
            QCoreApplication::exit(1);
        });
    }

private:
    void painted()
    {
        if (!first)
            first = msSinceProcessStart();
        if (--waiting > 0)
            return;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%.1f %ld %.1f\n", *first, usage.ru_maxrss, msSinceProcessStart());
        QCoreApplication::exit(0);
    }

    int waiting;
    std::optional<double> first;
};

class NoDialogs : public QtDialogs {};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2 || (std::strcmp(argv[1], "sim") == 0 && argc < 3)) {
        std::fprintf(stderr, "usage: bench_startup bare | bench_startup bare4 | bench_startup sim RUN_DIR\n");
        return 2;
    }
    // The simulator's own start: the font configuration read beside the window system's.
    std::optional<FontWarmUp> fonts;
    if (std::strcmp(argv[1], "sim") == 0)
        fonts.emplace();
    QApplication app(argc, argv);
    if (fonts)
        fonts->finish();
    if (std::strcmp(argv[1], "bare") == 0) {
        QGraphicsScene scene;
        scene.addRect(0, 0, 100, 100);
        QGraphicsView view(&scene);
        view.setFixedSize(545, 620);
        Paints watch({view.viewport()});
        view.show();
        return app.exec();
    }
    if (std::strcmp(argv[1], "bare4") == 0) {
        // What four windows of the simulator's sizes cost the window system, with nothing in them.
        QGraphicsScene scene;
        scene.addRect(0, 0, 100, 100);
        const PlatformLayout layout = layoutFor(Platform::fromHost());
        std::vector<std::unique_ptr<QGraphicsView>> views;
        for (const QString& geometry :
             {layout.mainGeometry, layout.editorGeometry, layout.memoryMapGeometry, layout.operGeometry}) {
            views.push_back(std::make_unique<QGraphicsView>(&scene));
            views.back()->setFixedSize(geometryRect(geometry).size());
        }
        Paints watch({views[0]->viewport(), views[1]->viewport(), views[2]->viewport(), views[3]->viewport()});
        for (auto& view : views)
            view->show();
        return app.exec();
    }
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    NoDialogs dialogs;
    QString error;
    std::unique_ptr<Application> application =
        Application::create(Platform::fromHost(), QDir::currentPath(), dialogs, &error);
    if (!application) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(error));
        return 1;
    }
    Simulator& sim = application->simulator();
    // The main window first: the others are shown once it has painted.
    Paints watch({sim.keyView, sim.editorWindow, sim.memoryMapWindow, sim.operWindow});
    application->start();
    return app.exec();
}
