#pragma once

#include "batch/batchSession.h"

#include <string>

// A run's result as one line of JSON, its keys always in the same order (file, stop,
// instructions, jumps, pc, ir, registers, memory, console, notes, transcript, then warning and
// assembler when there are any) so that two reports can be compared as text as well as with a JSON tool.
// Words are upper-case hex strings, four digits (the program counter two); a note is
// [number, length in milliseconds].
class RunReport {
public:
    static std::string jsonLine(const RunResult& result);
    // Four upper-case hex digits, or as many as `digits` says.
    static std::string hexWord(int value, int digits = 4);
    // A note's length: whole milliseconds for every tempo but a few, which keep three decimals.
    static double roundedMs(double ms);
};
