#include "batch/modelSolution.h"

#include "batch/batchSession.h"
#include "batch/runReport.h"
#include "batch/stopSignals.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

namespace {

using What = GradeCase::SolutionSpot::What;

// A word of a run: where a placeholder stands in the expected memory, it takes the model's.
void placeCell(GradeCase::Words& memory, int cell, int word)
{
    auto run = memory.upper_bound(cell);
    --run; // the run that holds the cell: the file placed it
    run->second[static_cast<std::size_t>(cell - run->first)] = word;
}

// A string as a TOML basic string writes it.
std::string tomlString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", byte);
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

std::string quotedWord(int word)
{
    return "\"" + RunReport::hexWord(word) + "\"";
}

// What stands in the file for the value a spot of `filled` holds.
std::string written(const GradeCase::SolutionSpot& spot, const GradeCase& filled)
{
    const GradeCase::Expect& expect = filled.expect;
    switch (spot.what) {
    case What::stop:
        return tomlString(*expect.stop);
    case What::reg:
        return quotedWord(expect.registers.at(spot.index));
    case What::cell:
    case What::cellRun: {
        auto run = expect.memory.upper_bound(spot.index);
        --run;
        const std::string word = quotedWord(run->second[static_cast<std::size_t>(spot.index - run->first)]);
        return spot.what == What::cell ? word : "[" + word + "]";
    }
    case What::console: {
        std::string list = "[";
        for (const std::string& line : *expect.console)
            list += (list.size() > 1 ? ", " : "") + tomlString(line);
        return list + "]";
    }
    case What::notes: {
        std::string list = "[";
        for (const GradeCase::Note& note : *expect.notes)
            list += (list.size() > 1 ? ", " : "") + std::string("[") + std::to_string(note.number) + ", "
                + nlohmann::json(RunReport::roundedMs(note.lengthMs)).dump() + "]";
        return list + "]";
    }
    }
    return {};
}

// The byte offset of a place as TOML counts it: lines from 1, columns from 1 in characters.
std::size_t offsetOf(const std::string& text, const GradeCase::Place& place)
{
    std::size_t at = 0;
    for (long line = 1; line < place.line && at < text.size(); ++at)
        if (text[at] == '\n')
            ++line;
    for (long column = 1; column < place.column && at < text.size(); ++column) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

// How long the string that starts at `at` is, quotes included: basic or literal, on one line
// or on many.
std::size_t stringLength(const std::string& text, std::size_t at)
{
    const char quote = text[at];
    const std::string close = text.compare(at, 3, std::string(3, quote)) == 0 ? std::string(3, quote)
                                                                              : std::string(1, quote);
    std::size_t end = at + close.size();
    while (end < text.size() && text.compare(end, close.size(), close) != 0)
        end += quote == '"' && text[end] == '\\' ? 2 : 1;
    return std::min(end + close.size(), text.size()) - at;
}

} // namespace

std::optional<GradeCases> ModelSolution::fillIn(const GradeCases& cases, const FileGrade::Tapes& tapes,
                                                const PreparedProgram& model, const std::string& name,
                                                const std::filesystem::path& workingDir,
                                                std::optional<std::uint32_t> seed, std::string* error, int stopFd)
{
    const auto fail = [&](const std::string& why) -> std::optional<GradeCases> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (model.unreadable())
        return fail("the model solution " + *model.unreadable());
    if (!model.loadPath())
        return fail("the model solution " + name + " does not assemble"
                    + (model.messages().empty() ? std::string() : ": " + model.messages().front()));
    GradeCases filled = cases;
    for (GradeCase& c : filled.cases) {
        if (c.expect.fromSolution.empty())
            continue;
        RunInputs inputs = FileGrade::inputsOf(c, seed);
        inputs.stopFd = stopFd;
        std::optional<tapeunit::TapeImage> tape;
        if (c.tape)
            tape = tapes.at(*c.tape);
        BatchSession session(inputs, tape, workingDir.string());
        const RunResult run = session.run(*model.loadPath());
        if (StopSignals::raised(stopFd))
            return fail("the model solution " + name + " was stopped");
        if (!run.loaded)
            return fail("the model solution " + name + " did not load: " + run.stop);
        GradeCase::Expect& expect = c.expect;
        for (const GradeCase::SolutionSpot& spot : expect.fromSolution) {
            switch (spot.what) {
            case What::stop: expect.stop = run.stop; break;
            case What::reg: expect.registers[spot.index] = run.registers[static_cast<std::size_t>(spot.index)]; break;
            case What::cell:
            case What::cellRun:
                placeCell(expect.memory, spot.index, run.memory[static_cast<std::size_t>(spot.index)]);
                break;
            case What::console: expect.console = run.transcript; break;
            case What::notes:
                expect.notes.emplace();
                for (const NoteRecorder::Note& note : run.notes)
                    expect.notes->push_back({note.number, note.lengthMs});
                break;
            }
        }
    }
    return filled;
}

std::string ModelSolution::filledText(const std::string& text, const GradeCases& read, const GradeCases& filled)
{
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> edits;
    for (std::size_t i = 0; i < read.cases.size(); ++i)
        for (const GradeCase::SolutionSpot& spot : read.cases[i].expect.fromSolution) {
            const std::size_t at = offsetOf(text, spot.at);
            edits.emplace_back(at, stringLength(text, at), written(spot, filled.cases[i]));
        }
    // From the end back, so that each edit leaves the places before it where they were.
    std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    std::string out = text;
    for (const auto& [at, length, value] : edits)
        out.replace(at, length, value);
    return out;
}
