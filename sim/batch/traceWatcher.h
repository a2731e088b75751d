#pragma once

#include "batch/batchSession.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

// A run told instruction by instruction, one JSON line each: the count, where it stood, the
// word, its description, and the registers and cells it changed with their new words.
class TraceWatcher : public StepWatcher {
public:
    using Write = std::function<bool(std::string_view)>;

    // `stopFd`, when not -1, is a StopSignals' fd: once a signal has come the run stops.
    explicit TraceWatcher(Write write, int stopFd = -1);

    void before(const Machine& machine) override;
    void after(const Machine& machine) override;
    bool stopWanted() override;

    // The line that ends a trace: the stop, the pc it stopped at and the instructions that ran.
    static std::string stopLine(const RunResult& result);

    // False once a line could not be written.
    bool written() const { return ok; }

private:
    Write write;
    int stopFd;
    long long count = 0;
    int pc = 0;
    int ir = 0;
    std::string description;
    std::array<Word, Machine::registerCount> registers{};
    std::array<Word, Machine::memorySize> cells{};
    bool ok = true;
};
