#include "batch/fileGrade.h"

#include "batch/batchSession.h"
#include "batch/caseCheck.h"
#include "batch/jsonText.h"
#include "batch/preparedProgram.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string_view>

namespace {

using Json = nlohmann::ordered_json;

// A case's result as its line shows it, and as it comes home from the worker that ran it.
Json caseJson(const FileGrade::Case& c)
{
    Json one;
    one["name"] = c.name;
    one["passed"] = c.passed;
    one["points"] = c.points;
    one["stop"] = c.stop;
    one["instructions"] = c.instructions;
    one["failures"] = c.failures;
    return one;
}

RunInputs inputsOf(const GradeCase& c)
{
    RunInputs inputs;
    inputs.maxInstructions = c.maxInstructions;
    inputs.maxSeconds = c.maxSeconds;
    inputs.keypad = c.keypad;
    inputs.dataSwitches = c.dataSwitches;
    inputs.addressSwitches = c.addressSwitches;
    if (c.registerBreak)
        inputs.registerBreak = RunInputs::Break{c.registerBreak->reg, c.registerBreak->value};
    inputs.registers = c.registers;
    inputs.memory = c.memory;
    return inputs;
}

// A field of the class table. A spreadsheet takes a field that starts with = + - @, a tab or a
// carriage return for a formula, so such a field (a student's file name) starts with a quote
// mark that keeps it text; control characters are escaped as the JSON lines escape them, and a
// field holding a separator or a quote is quoted the usual way.
std::string csvField(const std::string& text)
{
    std::string field;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        field += '\'';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\t': field += "\\t"; break;
        case '\n': field += "\\n"; break;
        case '\r': field += "\\r"; break;
        case '\b': field += "\\b"; break;
        case '\f': field += "\\f"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                field += escape;
            } else {
                field += c;
            }
        }
    }
    if (field.find_first_of(",\"") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

} // namespace

FileGrade::Outcome FileGrade::runCase(const GradeCases& cases, const Tapes& tapes, const PreparedProgram& program,
                                      const std::filesystem::path& workingDir, std::size_t index)
{
    const GradeCase& c = cases.cases[index];
    Outcome outcome;
    outcome.result.name = c.name;
    if (program.unreadable()) {
        outcome.result.stop = *program.unreadable();
        outcome.result.failures.push_back(*program.unreadable());
        return outcome;
    }
    if (!program.loadPath()) {
        outcome.result.stop = "Assembly failed";
        outcome.result.failures.push_back("the source does not assemble");
        outcome.assembler = program.messages();
        return outcome;
    }

    std::optional<tapeunit::TapeImage> tape;
    if (c.tape)
        tape = tapes.at(*c.tape);
    const RunInputs inputs = inputsOf(c);
    BatchSession session(inputs, tape, workingDir.string());
    const RunResult run = session.run(*program.loadPath());

    Case& result = outcome.result;
    result.stop = run.stop;
    result.instructions = run.executed;
    if (run.loaded)
        result.failures = caseFailures(c.expect, run);
    else
        result.failures.push_back("the program did not load: " + run.stop);
    result.passed = result.failures.empty();
    result.points = result.passed ? c.points : 0;
    outcome.warning = run.warning;
    return outcome;
}

FileGrade::Outcome FileGrade::crashed(const GradeCase& gradeCase, const std::string& why)
{
    Outcome outcome;
    outcome.result = Case{gradeCase.name, false, 0, "crashed", 0, {"the run crashed: " + why}};
    outcome.error = "the run crashed: " + why;
    return outcome;
}

void FileGrade::add(Outcome outcome)
{
    points += outcome.result.points;
    cases.push_back(std::move(outcome.result));
    if (assembler.empty())
        assembler = std::move(outcome.assembler);
    if (!warning)
        warning = std::move(outcome.warning);
    if (!error)
        error = std::move(outcome.error);
}

std::string FileGrade::Outcome::serialized() const
{
    Json json = caseJson(result);
    json["assembler"] = assembler;
    if (warning)
        json["warning"] = *warning;
    if (error)
        json["error"] = *error;
    // A source's bytes that are not text, quoted by the assembler, come home replaced, as the
    // file's line would show them anyway.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

FileGrade::Outcome FileGrade::Outcome::parse(const std::string& text)
{
    const Json json = Json::parse(text);
    Outcome outcome;
    outcome.result = Case{json.at("name"),  json.at("passed"),       json.at("points"),
                          json.at("stop"),  json.at("instructions"), json.at("failures")};
    outcome.assembler = json.at("assembler");
    if (json.contains("warning"))
        outcome.warning = json.at("warning");
    if (json.contains("error"))
        outcome.error = json.at("error");
    return outcome;
}

std::string FileGrade::jsonLine() const
{
    Json line;
    line["points"] = points;
    line["max_points"] = maxPoints;
    Json& all = line["cases"] = Json::array();
    for (const Case& c : cases)
        all.push_back(caseJson(c));
    if (!assembler.empty())
        line["assembler"] = assembler;
    if (warning)
        line["warning"] = *warning;
    if (error)
        line["error"] = *error;
    // Assembler messages quote the student's source, which need not be valid UTF-8.
    const std::string rest =
        jsonText::withLineSeparatorsEscaped(line.dump(-1, ' ', false, Json::error_handler_t::replace));
    return jsonText::objectWithFileFirst(file, rest) + '\n';
}

std::string FileGrade::csvHeader(const GradeCases& cases)
{
    std::string header = "file";
    for (const GradeCase& c : cases.cases)
        header += ',' + csvField(c.name);
    return header + ",total\n";
}

std::string FileGrade::csvRow() const
{
    std::string row = csvField(file);
    for (const Case& c : cases)
        row += ',' + std::to_string(c.points);
    return row + ',' + std::to_string(points) + '\n';
}
