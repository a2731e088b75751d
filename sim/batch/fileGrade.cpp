#include "batch/fileGrade.h"

#include "batch/batchSession.h"
#include "batch/caseCheck.h"
#include "batch/jsonText.h"
#include "batch/preparedProgram.h"

#include <nlohmann/json.hpp>

namespace {

RunInputs inputsOf(const GradeCase& c)
{
    RunInputs inputs;
    inputs.maxInstructions = c.maxInstructions;
    inputs.keypad = c.keypad;
    inputs.dataSwitches = c.dataSwitches;
    inputs.addressSwitches = c.addressSwitches;
    if (c.registerBreak)
        inputs.registerBreak = RunInputs::Break{c.registerBreak->reg, c.registerBreak->value};
    inputs.registers = c.registers;
    inputs.memory = c.memory;
    return inputs;
}

// A field of the class table, quoted when it holds a separator, a quote or a line end.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

} // namespace

FileGrade FileGrade::grade(const GradeCases& cases, const Tapes& tapes, const std::string& file,
                           const std::filesystem::path& workingDir)
{
    const PreparedProgram program(file, workingDir);
    if (!program.loadPath()) {
        FileGrade grade = failed(cases, file, "Assembly failed", "the source does not assemble");
        grade.assembler = program.messages();
        return grade;
    }

    FileGrade grade;
    grade.file = file;
    grade.maxPoints = cases.maxPoints();
    for (const GradeCase& c : cases.cases) {
        std::optional<QByteArray> tape;
        if (c.tape)
            tape = tapes.at(*c.tape);
        const RunInputs inputs = inputsOf(c);
        BatchSession session(inputs, tape, workingDir.string());
        const RunResult run = session.run(*program.loadPath());

        Case result;
        result.name = c.name;
        result.stop = run.stop;
        result.instructions = run.instructions;
        if (run.loaded)
            result.failures = caseFailures(c.expect, run);
        else
            result.failures.push_back("the program did not load: " + run.stop);
        result.passed = result.failures.empty();
        result.points = result.passed ? c.points : 0;
        grade.points += result.points;
        if (run.warning)
            grade.warning = run.warning;
        grade.cases.push_back(std::move(result));
    }
    return grade;
}

FileGrade FileGrade::failed(const GradeCases& cases, const std::string& file, const std::string& stop,
                            const std::string& why)
{
    FileGrade grade;
    grade.file = file;
    grade.maxPoints = cases.maxPoints();
    for (const GradeCase& c : cases.cases)
        grade.cases.push_back(Case{c.name, false, 0, stop, 0, {why}});
    return grade;
}

std::string FileGrade::jsonLine() const
{
    using Json = nlohmann::ordered_json;
    Json line;
    line["points"] = points;
    line["max_points"] = maxPoints;
    Json& all = line["cases"] = Json::array();
    for (const Case& c : cases) {
        Json one;
        one["name"] = c.name;
        one["passed"] = c.passed;
        one["points"] = c.points;
        one["stop"] = c.stop;
        one["instructions"] = c.instructions;
        one["failures"] = c.failures;
        all.push_back(std::move(one));
    }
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
