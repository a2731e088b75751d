/*
 * Writes a run's result as one line of JSON. The fields go into an ordered object, so they come
 * out in the order they are added here, with machine words as hex strings; the file name is joined
 * on last, as text. The hex and rounding helpers are shared with the code that fills in case
 * files, so both give a value the same digits.
 */
#include "batch/runReport.h"

#include "batch/jsonText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace {

using Json = nlohmann::ordered_json;

Json milliseconds(double ms)
{
    const double rounded = RunReport::roundedMs(ms);
    // A whole length is written as an integer, 250 and not 250.0; 12.3456 becomes 12.346 and stays
    // a fraction.
    if (rounded == std::floor(rounded))
        return static_cast<long long>(rounded);
    return rounded;
}

Json lines(const auto& texts)
{
    // Made an array at once, so that no texts give [] and not null.
    Json all = Json::array();
    for (const std::string& text : texts)
        all.push_back(text);
    return all;
}

} // namespace

std::string RunReport::hexWord(int value, int digits)
{
    char text[8];
    // The mask keeps a negative value to 16 bits, so -1 gives FFFF; digits is only a minimum
    // width, so 5 with two digits gives 05.
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value) & 0xFFFFu);
    return text;
}

double RunReport::roundedMs(double ms)
{
    return std::round(ms * 1000.0) / 1000.0;
}

std::string RunReport::jsonLine(const RunResult& r)
{
    Json line;
    line["stop"] = r.stop;
    line["instructions"] = r.instructions;
    line["jumps"] = r.jumps;
    line["pc"] = hexWord(r.pc, 2);
    line["ir"] = hexWord(r.ir);
    Json& registers = line["registers"] = Json::array();
    for (const int value : r.registers)
        registers.push_back(hexWord(value));
    Json& memory = line["memory"] = Json::array();
    for (const int value : r.memory)
        memory.push_back(hexWord(value));
    line["console"] = lines(r.console);
    Json& notes = line["notes"] = Json::array();
    for (const NoteRecorder::Note& note : r.notes)
        notes.push_back(Json::array({note.number, milliseconds(note.lengthMs)}));
    line["transcript"] = lines(r.transcript);
    line["executed"] = r.executed;
    if (r.warning)
        line["warning"] = *r.warning;
    if (!r.assembler.empty())
        line["assembler"] = r.assembler;
    // The machine's texts are valid UTF-8, the assembler's quote a source that need not be; the
    // file name is written as it was given.
    const std::string rest =
        jsonText::withLineSeparatorsEscaped(line.dump(-1, ' ', false, Json::error_handler_t::replace));
    return jsonText::objectWithFileFirst(r.file, rest) + '\n';
}
