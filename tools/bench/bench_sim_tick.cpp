// CPU time of one RUN tick of the simulator -- execute, advance, fetch, describe and the redraw
// of what changed -- averaged over many ticks run back to back without the 16 ms wait, and
// the peak memory of the process. The machine runs a looping program drawn in the simulator's
// own windows, canvases and views, on whatever platform Qt was started with (offscreen when
// headless), keeping its step history as a run does. Each tick is followed by the frame that
// draws it, as ticks 16 ms apart are on the panel.
//
// Usage: bench_sim_tick [ticks] [working directory with images/]
// With BENCH_SIM_PICTURES set to a folder, the three windows as the last redrawn tick left them
// are saved there (main.png, memorymap.png, oper.png), so that two builds' frames can be compared.

#include "core/machine.h"
#include "batch/batchSwitches.h"
#include "panel/qtDialogs.h"
#include "panel/simulator.h"

#include <QApplication>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long ticks = argc > 1 ? std::atol(argv[1]) : 100000;
    const QString workingDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".");

    // The simulator's own windows and canvases, as a user sees them; the RUN key is held down
    // by the benchmark's switches instead of the key panel's.
    QtDialogs dialogs;
    QString error;
    std::unique_ptr<Simulator> sim = Simulator::create(Platform::fromHost(), workingDir, dialogs, &error);
    if (!sim) {
        std::fprintf(stderr, "cannot build the simulator: %s\n", qPrintable(error));
        return 1;
    }
    sim->mainWindow->show();
    sim->memoryMapWindow->show();
    sim->operWindow->show();
    Machine& machine = *sim->machine;
    MachineView& view = *sim->view;
    BatchSwitches switches; // the RUN key held down for good, every row at 0
    switches.run = SwitchPort::down;
    machine.setSwitches(&switches);

    // add REG-2 = REG-2 + REG-3 ; st REG-2 -> 80 ; djnz REG-3 -> 0 ; jmp 0: loops for ever,
    // touching registers, memory, the program counter and the instruction register.
    const Word program[] = {0x1223, 0xA280, 0x7300, 0x5000};
    for (int a = 0; a < 4; ++a)
        machine.storeWord(a, program[a]);
    machine.clr_registers();
    machine.setRegister(3, 1000);
    QCoreApplication::processEvents();

    machine.stub("RUN"); // the first tick runs at once; the benchmark drives the rest itself
    sim->cancelTick();
    view.flush();
    QCoreApplication::processEvents();

    const double start = cpuSeconds();
    for (long i = 0; i < ticks; ++i) {
        if (!machine.tick()) {
            std::fprintf(stderr, "the run stopped after %ld ticks\n", i);
            return 1;
        }
        view.flush(); // the frame that follows the tick
        QCoreApplication::processEvents(); // and its painting
    }
    const double perTick = (cpuSeconds() - start) / static_cast<double>(ticks);
    if (const QString folder = qEnvironmentVariable("BENCH_SIM_PICTURES"); !folder.isEmpty()) {
        const std::pair<QWidget*, const char*> windows[] = {
            {sim->mainWindow.get(), "main"}, {sim->memoryMapWindow, "memorymap"}, {sim->operWindow, "oper"}};
        for (const auto& [window, name] : windows)
            window->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }

    // The same ticks without letting the views repaint, to show what the redraw costs.
    const double startBare = cpuSeconds();
    for (long i = 0; i < ticks; ++i)
        machine.tick();
    const double perBareTick = (cpuSeconds() - startBare) / static_cast<double>(ticks);
    QCoreApplication::processEvents();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("ticks:                  %ld\n", ticks);
    std::printf("CPU per tick (redrawn): %.1f us = %.3f%% of the 16 ms tick\n", perTick * 1e6, perTick / 0.016 * 100);
    std::printf("CPU per tick (no draw): %.1f us\n", perBareTick * 1e6);
    std::printf("peak memory (RSS):      %ld KiB\n", usage.ru_maxrss);
    std::printf("instructions counted:   %lld, jumps: %lld\n", machine.runcount(), machine.jumpcount());
    return 0;
}
