// What the step history costs: its bytes a step, as declared and as the process grows while
// the history fills to its bound, and the time a step takes to be undone and replayed.
//
// Usage: bench_history [steps]

#include "core/machine.h"
#include "batch/batchSwitches.h"
#include "quietHost.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    const long steps = argc > 1 ? std::atol(argv[1]) : 3 * static_cast<long>(StepHistory::defaultLimit);
    QuietHost host;
    BatchSwitches switches;
    Machine machine(host, ".");
    machine.setSwitches(&switches);
    machine.history().enable(true);
    // REG-2 += 7 and stored at 30, for ever: a register and a cell written on most steps.
    for (const auto& [address, word] : {std::pair{0, 0xB107}, {1, 0x1212}, {2, 0xA230}, {3, 0x5001}})
        machine.storeWord(address, static_cast<Word>(word));
    machine.movePc(0);

    const long before = peakKilobytes();
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < steps; ++i)
        machine.stub("STEP");
    const auto ran = std::chrono::steady_clock::now();
    const long after = peakKilobytes();
    const std::size_t kept = machine.history().size();

    long undone = 0;
    while (machine.stepBack())
        ++undone;
    const auto back = std::chrono::steady_clock::now();
    for (long i = 0; i < undone; ++i)
        machine.stub("STEP");
    const auto forth = std::chrono::steady_clock::now();

    const auto ns = [](auto from, auto to, long count) {
        return count ? std::chrono::duration<double, std::nano>(to - from).count() / static_cast<double>(count) : 0.0;
    };
    std::printf("steps run: %ld, kept: %zu (bound %zu)\n", steps, kept, machine.history().capacity());
    std::printf("declared bytes a step: %zu\n", StepHistory::bytesPerStep());
    std::printf("process growth a kept step: %.1f bytes\n",
                kept ? static_cast<double>(after - before) * 1024.0 / static_cast<double>(kept) : 0.0);
    std::printf("ns a step run: %.0f, undone: %.0f, replayed: %.0f\n", ns(start, ran, steps), ns(ran, back, undone),
                ns(back, forth, undone));
    std::printf("replayed to the same state: %s\n", machine.history().undone() == 0 && machine.history().size() == kept ? "yes" : "no");
    return 0;
}
