#include "batch/runReport.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

std::string hexWord(int value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0').toStdString();
}

// Lengths are whole milliseconds for every tempo but a few; those keep three decimals.
Json milliseconds(double ms)
{
    const double rounded = std::round(ms * 1000.0) / 1000.0;
    if (rounded == std::floor(rounded))
        return static_cast<long long>(rounded);
    return rounded;
}

QByteArray dumped(const Json& json)
{
    // A text that is not valid UTF-8 cannot come from a QString; the replacement is a guard.
    return QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

QByteArray RunReport::quoted(const QString& text)
{
    return dumped(Json(text.toStdString()));
}

QByteArray RunReport::jsonLine(const RunResult& r)
{
    Json line;
    line["file"] = r.file.toStdString();
    line["stop"] = r.stop.toStdString();
    line["instructions"] = r.instructions;
    line["jumps"] = r.jumps;
    line["pc"] = hexWord(r.pc, 2);
    line["ir"] = hexWord(r.ir, 4);
    Json& registers = line["registers"] = Json::array();
    for (const int value : r.registers)
        registers.push_back(hexWord(value, 4));
    Json& memory = line["memory"] = Json::array();
    for (const int value : r.memory)
        memory.push_back(hexWord(value, 4));
    Json& console = line["console"] = Json::array();
    for (const QString& text : r.console)
        console.push_back(text.toStdString());
    Json& notes = line["notes"] = Json::array();
    for (const NoteRecorder::Note& note : r.notes)
        notes.push_back(Json::array({note.number, milliseconds(note.lengthMs)}));
    return dumped(line) + '\n';
}
