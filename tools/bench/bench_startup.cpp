// Start-up of the simulator beside a bare Qt window with one graphics view, and beside four
// empty windows of the simulator's sizes (what the window system alone asks of four windows):
// the time from the process's start to its main window being shown and painted, with the
// events that came with it, and the peak memory, each in a process of its own.
//
// Usage: bench_startup bare
//        bench_startup bare4
//        bench_startup sim RUN_DIR
// Each prints one line: "<milliseconds from process start to the first paint> <peak RSS KiB>".
// tools/bench/bench_startup.sh runs them by turns and prints the medians and the ratios.

#include "application.h"
#include "fontWarmUp.h"
#include "panel/canvasView.h"
#include "panel/platform.h"
#include "panel/qtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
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

// Reports once the window has painted, then ends the event loop.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* watched) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !reported) {
            reported = true;
            QTimer::singleShot(0, [] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("%.1f %ld\n", msSinceProcessStart(), usage.ru_maxrss);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool reported = false;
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
        FirstPaint watch(view.viewport());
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
        FirstPaint watch(views.front()->viewport());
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
    FirstPaint watch(application->simulator().keyView->viewport());
    application->start();
    return app.exec();
}
