#include "batch/traceWatcher.h"

#include "batch/jsonText.h"
#include "batch/runReport.h"
#include "batch/stopSignals.h"

#include <nlohmann/json.hpp>

TraceWatcher::TraceWatcher(Write write_, int stopFd_) : write(std::move(write_)), stopFd(stopFd_) {}

// A trace nobody can read any more (a closed pipe) or that was asked to stop goes no further.
bool TraceWatcher::stopWanted()
{
    return !ok || StopSignals::raised(stopFd);
}

void TraceWatcher::before(const Machine& machine)
{
    pc = machine.pc();
    ir = machine.ir();
    // Described before it runs: an indexed form names the cell its registers point at now.
    // A word of opcode 0 other than the halt word is no instruction at all; the RUN key runs
    // the first word whatever it is, so a program may start on one.
    description = (ir >> 12) == 0 && ir != 0 ? std::string("Illegal Instruction")
                                               : machine.description(static_cast<Word>(ir));
    for (int n = 0; n < Machine::registerCount; ++n)
        registers[static_cast<std::size_t>(n)] = machine.reg(n);
    for (int a = 0; a < Machine::memorySize; ++a)
        cells[static_cast<std::size_t>(a)] = machine.cell(a).word;
}

void TraceWatcher::after(const Machine& machine)
{
    using Json = nlohmann::ordered_json;
    Json line;
    line["count"] = ++count;
    line["pc"] = RunReport::hexWord(pc, 2);
    line["ir"] = RunReport::hexWord(ir);
    line["description"] = description;
    // Filled before "cells" is added, because a new key in an ordered_json object can move its
    // members and leave this reference dangling.
    Json& changedRegisters = line["registers"] = Json::object();
    for (int n = 0; n < Machine::registerCount; ++n)
        if (machine.reg(n) != registers[static_cast<std::size_t>(n)])
            changedRegisters[RunReport::hexWord(n, 1)] = RunReport::hexWord(machine.reg(n));
    Json& changedCells = line["cells"] = Json::object();
    for (int a = 0; a < Machine::memorySize; ++a)
        if (machine.cell(a).word != cells[static_cast<std::size_t>(a)])
            changedCells[RunReport::hexWord(a, 2)] = RunReport::hexWord(machine.cell(a).word);
    // The first failed write leaves ok false for good, so later lines are not attempted.
    if (ok)
        ok = write(jsonText::withLineSeparatorsEscaped(line.dump(-1, ' ', false, Json::error_handler_t::replace)) + '\n');
}

std::string TraceWatcher::stopLine(const RunResult& result)
{
    using Json = nlohmann::ordered_json;
    Json line;
    line["stop"] = result.stop;
    line["pc"] = RunReport::hexWord(result.pc, 2);
    line["instructions"] = result.executed;
    return jsonText::withLineSeparatorsEscaped(line.dump(-1, ' ', false, Json::error_handler_t::replace)) + '\n';
}
