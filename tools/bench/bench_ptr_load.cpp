// Two device figures of the simulator, on the real windows (offscreen when headless):
//
// 1. The PTR burst load of a 256-word tape: from the release of the PTR key to the last cell
//    written, with the tape reader in this same process redrawing its tape row by row as it
//    sends the burst. The reader serves on a free loopback port; since it lives on this
//    thread, the simulator's wait for the reply keeps the event loop going.
// 2. RUN ticks with a note playing: a loop that plays a tone word and polls the tone status,
//    timed tick by tick, so that the ticks that start a note (and its player) show.
//
// Usage: bench_ptr_load [loads] [working directory with images/]

#include "application.h"
#include "desktopDevices/devices.h"
#include "panel/platform.h"
#include "panel/qtDialogs.h"
#include "tape_unit.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A tape image row: eight holes, "O" punched, "-" not, a "." after the fifth.
std::string rowText(int byte)
{
    std::string row;
    for (int bit = 7; bit >= 0; --bit) {
        row += (byte >> bit) & 1 ? 'O' : '-';
        if (bit == 3)
            row += '.';
    }
    return row;
}

void pointer(QWidget* target, QEvent::Type type, QPoint at)
{
    const QPointF local(at.x() + 0.5, at.y() + 0.5);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void serveWhileWaiting(const std::function<bool()>& finished)
{
    while (!finished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void pressReaderButton(tapeunit::TapeUnit& unit, int index)
{
    static constexpr int tops[] = {40, 90, 140, 190};
    const QPoint at(42, tops[index] + 19);
    pointer(&unit.window().Panel(), QEvent::MouseButtonPress, at);
    pointer(&unit.window().Panel(), QEvent::MouseButtonRelease, at);
}

void report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%s: min %.1f ms, median %.1f ms, max %.1f ms over %zu\n", what, ms.front(), ms[ms.size() / 2],
                ms.back(), ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int loads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const QString workingDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".");

    QtDialogs dialogs;
    QString error;
    std::unique_ptr<Application> simulator = Application::create(Platform::fromHost(), workingDir, dialogs, &error);
    if (!simulator) {
        std::fprintf(stderr, "cannot build the simulator: %s\n", qPrintable(error));
        return 1;
    }
    Simulator& sim = simulator->simulator();
    sim.mainWindow->show();
    sim.memoryMapWindow->show();
    sim.operWindow->show();

    // A 256-word tape: word k is 0x1000 + k.
    QTemporaryDir folder;
    const std::string tapePath = (folder.path() + QStringLiteral("/bench.vx8")).toStdString();
    {
        std::ofstream tape(tapePath);
        for (int k = 0; k < 256; ++k) {
            const int word = 0x1000 + k;
            tape << rowText(word >> 8) << '\n' << rowText(word & 0xFF) << '\n';
        }
    }
    tapeunit::TapeUnit reader([&] { return std::optional<std::string>(tapePath); }, [] {});
    reader.window().show();
    const std::optional<quint16> port = reader.start_service(0);
    if (!port) {
        std::fprintf(stderr, "the tape reader cannot listen\n");
        return 1;
    }
    simulator->devices().link.settings.port = *port;
    simulator->devices().link.wait = serveWhileWaiting;

    const key& ptr = sim.keyPanel->ptrLoadKey();
    const QPoint up(ptr.x + 10, ptr.y + 12);
    std::vector<double> loadTimes;
    for (int i = 0; i < loads; ++i) {
        pressReaderButton(reader, 1); // load
        pressReaderButton(reader, 3); // run
        QCoreApplication::processEvents();
        pointer(sim.keyView, QEvent::MouseButtonPress, up);
        const Clock::time_point released = Clock::now();
        pointer(sim.keyView, QEvent::MouseButtonRelease, up);
        loadTimes.push_back(msSince(released));
        if (sim.machine->cell(255).word != 0x10FF || sim.machine->cell(0).word != 0x1000) {
            std::fprintf(stderr, "load %d did not fill memory (cell FF holds %04X)\n", i, sim.machine->cell(255).word);
            return 1;
        }
        QCoreApplication::processEvents();
    }
    report("PTR burst load of 256 words", loadTimes);

    // play the tone in REG-1 ; REG-4 := tone status ; jmp 0. Run once with a tone word that is
    // ignored (note 128), as the baseline, and once with one that plays (note 69, 2 s long at
    // the start-up attributes, so that a note is always playing and a new one starts every 2 s).
    Machine& machine = *sim.machine;
    Devices& devices = simulator->devices();
    const char* program[] = {"4183", "44E3", "5000"};
    const int ticks = 20000;
    for (const int tone : {0x8006, 0x4506}) {
        machine.clr_memory();
        for (int a = 0; a < 3; ++a)
            machine.storeWord(a, static_cast<Word>(QByteArray(program[a]).toUInt(nullptr, 16)));
        machine.clr_registers();
        machine.setRegister(1, tone);
        sim.keyPanel->runStepKey().switch_down();
        sim.cancelTick(); // the benchmark drives the ticks itself
        std::vector<double> tickTimes, startingTimes;
        tickTimes.reserve(ticks);
        int playing = 0;
        const Clock::time_point began = Clock::now();
        for (int i = 0; i < ticks; ++i) {
            const bool wasPlaying = devices.tones.check_note_finished();
            const Clock::time_point start = Clock::now();
            if (!machine.tick()) {
                std::fprintf(stderr, "the run stopped after %d ticks\n", i);
                return 1;
            }
            QCoreApplication::processEvents();
            const double us = msSince(start) * 1000;
            tickTimes.push_back(us);
            const bool nowPlaying = devices.tones.check_note_finished();
            if (nowPlaying && !wasPlaying)
                startingTimes.push_back(us);
            playing += nowPlaying ? 1 : 0;
        }
        const double seconds = msSince(began) / 1000;
        sim.keyPanel->runStepKey().switch_off();
        std::sort(tickTimes.begin(), tickTimes.end());
        double total = 0;
        for (const double t : tickTimes)
            total += t;
        std::printf("RUN ticks, tone word %04X: %d ticks in %.1f s, a note playing after %d of them, %zu notes "
                    "started\n",
                    tone, ticks, seconds, playing, startingTimes.size());
        std::printf("  wall time per tick, redrawn: mean %.1f us, median %.1f us, 99th %.1f us, max %.1f us\n",
                    total / ticks, tickTimes[ticks / 2], tickTimes[ticks * 99 / 100], tickTimes.back());
        if (!startingTimes.empty())
            std::printf("  the ticks that started a note: max %.1f us\n",
                        *std::max_element(startingTimes.begin(), startingTimes.end()));
    }
    return 0;
}
