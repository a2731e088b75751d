/*
 * Grades one program file against a list of cases and writes the result as a JSON line or a row of
 * a class table. readTapes loads the tape images first, runCase then runs one case in a session of
 * its own and returns an Outcome, and add merges the outcomes into the file's totals. An Outcome
 * can also travel as text through serialized and parse, and crashed builds one for a run that gave
 * none. The order of the add calls is the order of the cases in the output, so it must follow the
 * case list for rows to line up with csvHeader.
 */
#include "batch/fileGrade.h"

#include "batch/batchSession.h"
#include "batch/caseCheck.h"
#include "batch/jsonText.h"
#include "batch/preparedProgram.h"
#include "batch/randomFill.h"
#include "batch/runReport.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iterator>
#include <string_view>

namespace {

using Json = nlohmann::ordered_json;

// A case's result as its line shows it, and as it comes home from the worker that ran it
// (`whole`): the line leaves out what a case does not have.
Json caseJson(const FileGrade::Case& c, bool whole)
{
    // The ordered JSON type keeps keys as they are first assigned, so the order of these
    // statements is the order in the output.
    Json one;
    one["name"] = c.name;
    one["passed"] = c.passed;
    one["points"] = c.points;
    one["stop"] = c.stop;
    one["instructions"] = c.instructions;
    one["failures"] = c.failures;
    one["pc"] = RunReport::hexWord(c.pc, 2);
    // With `whole` set, hidden, met and shared are written whatever they hold, because
    // Outcome::parse reads them with at(), which throws on a missing key.
    if (whole || c.hidden)
        one["hidden"] = c.hidden;
    if (whole || c.shared)
        one["met"] = c.met;
    if (whole)
        one["shared"] = c.shared;
    // Tests for presence, not value: a seed of 0 is written too.
    if (c.seed)
        one["seed"] = *c.seed;
    return one;
}

} // namespace

// Translates a case into the inputs of a session. A seed passed in matters only when the case asks
// for a random fill; otherwise fillSeed stays empty.
RunInputs FileGrade::inputsOf(const GradeCase& c, std::optional<std::uint32_t> seed)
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
    // A given seed wins, 0 included; without one the seed is derived from the case's name.
    if (c.fillRandom)
        inputs.fillSeed = seed ? *seed : RandomFill::seedFor(c.name);
    return inputs;
}

namespace {

// A field of the class table. A spreadsheet takes a field that starts with = + - @, a tab or a
// carriage return for a formula, so such a field (a student's file name) starts with a quote
// mark that keeps it text; control characters are escaped as the JSON lines escape them, and a
// field holding a separator or a quote is quoted the usual way.
std::string csvField(const std::string& text)
{
    std::string field;
    // Looks at the original first character, before escaping turns a leading tab into a backslash.
    // The empty test comes first because front() needs a character.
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
    // Line breaks are already escaped here, so commas and quotes are the only characters left that
    // call for quoting. The text =a,b has become '=a,b by now and leaves as "'=a,b".
    if (field.find_first_of(",\"") == std::string::npos)
        return field;
    std::string quoted = "\"";
    // A quote inside a quoted field is doubled: a"b becomes "a""b".
    for (const char c : field)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

} // namespace

// Has three ways out: the file could not be read, the source did not assemble, or the program was
// run and checked. The first two return before a session is made, with the reason as a failure.
FileGrade::Outcome FileGrade::runCase(const GradeCases& cases, const Tapes& tapes, const PreparedProgram& program,
                                      const std::filesystem::path& workingDir, std::size_t index,
                                      std::optional<std::uint32_t> seed)
{
    const GradeCase& c = cases.cases[index];
    const RunInputs inputs = inputsOf(c, seed);
    Outcome outcome;
    outcome.result.name = c.name;
    outcome.result.hidden = c.hidden;
    outcome.result.shared = !c.shares.empty();
    // Records the seed in use, even one derived from the name, so that the same fill can be asked
    // for again.
    outcome.result.seed = inputs.fillSeed;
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
    // at() throws for a path that is not in the map, so `tapes` must come from readTapes over the
    // same cases. The image is copied, which leaves the shared one untouched by this run.
    if (c.tape)
        tape = tapes.at(*c.tape);
    // A new session per case keeps registers, memory and devices from carrying over. It holds a
    // reference to `inputs`, which must therefore outlive it.
    BatchSession session(inputs, tape, workingDir.string());
    const RunResult run = session.run(*program.loadPath());

    Case& result = outcome.result;
    result.stop = run.stop;
    // Takes `executed` rather than the counter an Oper Clear resets, the same figure that
    // max_instructions is checked against.
    result.instructions = run.executed;
    result.pc = run.pc;
    if (run.loaded) {
        // An expectation that is met earns its share even when others fail. With shares of 2 for
        // registers and 3 for console, a run with only the registers right gets 2 points and still
        // does not pass.
        for (ExpectationCheck& one : checkedExpectations(c.expect, run)) {
            if (one.failures.empty()) {
                result.met.push_back(one.name);
                if (const auto share = c.shares.find(one.name); share != c.shares.end())
                    result.points += share->second;
            }
            result.failures.insert(result.failures.end(), std::make_move_iterator(one.failures.begin()),
                                   std::make_move_iterator(one.failures.end()));
        }
    } else {
        result.failures.push_back("the program did not load: " + run.stop);
    }
    // A program that did not load has its sentence in the list by now, so it cannot pass; one that
    // loaded passes when no expectation failed.
    result.passed = result.failures.empty();
    // Without shares the points are all or nothing; with shares the sum built up above stands.
    if (c.shares.empty())
        result.points = result.passed ? c.points : 0;
    outcome.warning = run.warning;
    return outcome;
}

// The name, hidden and shared flags come from the case itself, as there is no result to take them
// from. The reason is set both as a failure of the case and as the error shown for the file.
FileGrade::Outcome FileGrade::crashed(const GradeCase& gradeCase, const std::string& why)
{
    Outcome outcome;
    outcome.result.name = gradeCase.name;
    outcome.result.stop = "crashed";
    outcome.result.failures = {"the run crashed: " + why};
    outcome.result.hidden = gradeCase.hidden;
    outcome.result.shared = !gradeCase.shares.empty();
    outcome.error = "the run crashed: " + why;
    return outcome;
}

void FileGrade::add(Outcome outcome)
{
    // The points are read before the next line moves the result away.
    points += outcome.result.points;
    cases.push_back(std::move(outcome.result));
    // The first non-empty messages are kept, since a source that fails to assemble brings the same
    // ones with each of its cases. Likewise the first warning and the first error stay.
    if (assembler.empty())
        assembler = std::move(outcome.assembler);
    if (!warning)
        warning = std::move(outcome.warning);
    if (!error)
        error = std::move(outcome.error);
}

std::string FileGrade::Outcome::serialized() const
{
    Json json = caseJson(result, true);
    json["assembler"] = assembler;
    if (warning)
        json["warning"] = *warning;
    if (error)
        json["error"] = *error;
    // A source's bytes that are not text, quoted by the assembler, come home replaced, as the
    // file's line would show them anyway.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The inverse of serialized. Malformed text or a missing required key throws, while seed, warning
// and error may be absent.
FileGrade::Outcome FileGrade::Outcome::parse(const std::string& text)
{
    const Json json = Json::parse(text);
    Outcome outcome;
    Case& c = outcome.result;
    c.name = json.at("name");
    c.passed = json.at("passed");
    c.points = json.at("points");
    c.stop = json.at("stop");
    c.instructions = json.at("instructions");
    c.failures = json.at("failures").get<std::vector<std::string>>();
    // The counter was written as hex digits, so it is read in base 16: "1F" gives 31.
    c.pc = std::stoi(json.at("pc").get<std::string>(), nullptr, 16);
    c.hidden = json.at("hidden");
    c.met = json.at("met").get<std::vector<std::string>>();
    c.shared = json.at("shared");
    if (json.contains("seed"))
        c.seed = json.at("seed").get<std::uint32_t>();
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
    // The ordered type stores its keys in a vector, so adding another key to `line` can move this
    // array. `all` must not be used after the loop.
    Json& all = line["cases"] = Json::array();
    for (const Case& c : cases)
        all.push_back(caseJson(c, false));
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

// Must keep the same columns as csvRow. Cases add and mul give file,add,mul,total.
std::string FileGrade::csvHeader(const GradeCases& cases)
{
    std::string header = "file";
    for (const GradeCase& c : cases.cases)
        header += ',' + csvField(c.name);
    return header + ",total\n";
}

// Writes one number per case added, in the order of the add calls, then the sum that add has kept.
std::string FileGrade::csvRow() const
{
    std::string row = csvField(file);
    for (const Case& c : cases)
        row += ',' + std::to_string(c.points);
    return row + ',' + std::to_string(points) + '\n';
}

std::optional<tapeunit::TapeImage> FileGrade::readTape(const std::filesystem::path& path, const std::string& name,
                                                       bool followLinks, std::string* why)
{
    // `kind` holds the reason for a refusal. The link test comes first, and a path refused by
    // either test is not handed to the tape reader. `why` is written only on failure.
    std::optional<std::string> kind = PreparedProgram::refusedLink(path, followLinks);
    if (!kind)
        kind = PreparedProgram::notARegularFile(path);
    if (kind) {
        *why = "cannot read the tape image " + name + ": " + *kind;
        return std::nullopt;
    }
    std::optional<tapeunit::TapeImage> image = tapeunit::read_tape_image(path.string());
    if (!image)
        *why = "cannot read the tape image " + name;
    return image;
}

std::optional<FileGrade::Tapes> FileGrade::readTapes(const GradeCases& cases, const std::string& casesName,
                                                     bool followLinks, std::string* error)
{
    Tapes tapes;
    for (const GradeCase& c : cases.cases) {
        // Cases that name the same path share one image, read once.
        if (!c.tape || tapes.contains(*c.tape))
            continue;
        std::string why;
        std::optional<tapeunit::TapeImage> image = readTape(*c.tape, c.tapeName, followLinks, &why);
        // The first image that cannot be read ends the whole call, and the message points to its
        // place in the case file, as in grade:12:8: case "echo": followed by the reason.
        if (!image) {
            *error = casesName + ":" + std::to_string(c.tapeAt.line) + ":" + std::to_string(c.tapeAt.column)
                + ": case \"" + c.name + "\": " + why;
            return std::nullopt;
        }
        tapes.emplace(*c.tape, std::move(*image));
    }
    return tapes;
}
