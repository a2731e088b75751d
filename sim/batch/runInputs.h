#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// What one run is given besides its program: a batch command line gives the same inputs to
// every file, a grading case its own.
struct RunInputs {
    static constexpr long long defaultMaxInstructions = 1000000;
    // A trace writes a line per instruction: its default is what a terminal can take.
    static constexpr long long traceMaxInstructions = 10000;
    // The bounds a case file has too: far above any lab, and a run of hours is a slip.
    static constexpr long long maxMaxInstructions = 10000000000;
    // A --batch run's wall-clock bound unless --max-seconds gives one; never above an hour.
    static constexpr double batchMaxSeconds = 60;
    static constexpr double maxMaxSeconds = 3600;

    struct Break {
        int reg = 0;
        int value = 0;
    };

    long long maxInstructions = defaultMaxInstructions;
    std::optional<double> maxSeconds;   // a wall-clock bound besides the instructions, if any
    std::vector<int> keypad;            // words a program's keypad reads take, in order
    int dataSwitches = 0;               // DATA/BREAK row
    int addressSwitches = 0;            // ADDRESS row
    std::optional<Break> registerBreak; // armed as the BRK key arms one
    std::map<int, int> registers;       // set once the program is loaded
    std::map<int, std::vector<int>> memory; // words placed from an address on, once loaded
    // A random start: every register and every cell the load left empty gets a word drawn from
    // this seed before `registers` and `memory` go in, so they win where they are set.
    std::optional<std::uint32_t> fillSeed;
    // A StopSignals' fd, or -1: once it is readable the run ends where it stands, as at a limit.
    int stopFd = -1;
};
