/*
 * Compares what a finished run left behind with what a case expects, and words each difference as
 * a sentence. checkedExpectations pairs the name of an expectation with the function that checks
 * it, passes over those the case does not have, and gathers the sentences separately per name;
 * caseFailures flattens that into one list. The check functions read the run and append to the
 * list they are handed, so an expectation is met exactly when its list stays empty. Several of
 * them dereference an optional and rely on the presence test having been made first.
 */
#include "batch/caseCheck.h"

#include "batch/runReport.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {

// The length goes through the same rounding that checkNotes compares with, so a sentence shows the
// values that were compared.
std::string noteText(int number, double lengthMs)
{
    char text[64];
    std::snprintf(text, sizeof text, "[%d, %g]", number, RunReport::roundedMs(lengthMs));
    return text;
}

void checkStop(const GradeCase::Expect& expect, const RunResult& run, std::vector<std::string>& failures)
{
    // The text must match exactly. The count told is `executed`, which an Oper Clear in the
    // program does not reset.
    if (expect.stop && run.stop != *expect.stop)
        failures.push_back("stopped on " + run.stop + " after " + std::to_string(run.executed)
                           + " instructions; expected " + *expect.stop);
}

void checkRegisters(const GradeCase::Expect& expect, const RunResult& run, std::vector<std::string>& failures)
{
    // Registers that differ get a sentence of their own, so one wrong value does not hide another.
    // n indexes a 16-entry array directly and must lie in 0 to 15.
    for (const auto& [n, value] : expect.registers) {
        const int actual = run.registers[static_cast<std::size_t>(n)];
        if (actual != value)
            failures.push_back("REG-" + RunReport::hexWord(n, 1) + " is " + RunReport::hexWord(actual) + "; expected "
                               + RunReport::hexWord(value));
    }
}

void checkMemory(const GradeCase::Expect& expect, const RunResult& run, std::vector<std::string>& failures)
{
    // An entry is a start address and the words expected from there on: three words from 10 hex
    // check cells 10, 11 and 12. The whole stretch must fit in memory, as the index is not checked
    // here.
    for (const auto& [from, words] : expect.memory) {
        int address = from;
        for (const int value : words) {
            const int actual = run.memory[static_cast<std::size_t>(address)];
            if (actual != value)
                failures.push_back("cell " + RunReport::hexWord(address, 2) + " is " + RunReport::hexWord(actual)
                                   + "; expected " + RunReport::hexWord(value));
            // Moves on after a match as well as a mismatch, to keep the address in step with the
            // word.
            ++address;
        }
    }
}

void checkConsole(const GradeCase::Expect& expect, const RunResult& run, std::vector<std::string>& failures)
{
    // The transcript is compared, not the nine lines left at the end, so output that has scrolled
    // away still counts.
    const std::vector<std::string>& written = run.transcript;
    {
        const std::vector<std::string>& wanted = *expect.console;
        const std::size_t common = std::min(written.size(), wanted.size());
        // Finds the first line that differs. If i reaches `common`, the shorter list is the
        // beginning of the longer one and only the counts can differ.
        std::size_t i = 0;
        while (i < common && written[i] == wanted[i])
            ++i;
        // A line that differs is told first; when the counts differ too, they are told with it.
        const std::string counts = written.size() == wanted.size()
            ? std::string()
            : "; the console has " + std::to_string(written.size()) + " lines; expected " + std::to_string(wanted.size());
        if (i < common)
            failures.push_back("console line " + std::to_string(i + 1) + " is " + shownText(written[i]) + "; expected "
                               + shownText(wanted[i]) + counts);
        else if (written.size() > wanted.size())
            failures.push_back("the console has " + std::to_string(written.size()) + " lines; expected "
                               + std::to_string(wanted.size()) + ", the first extra one "
                               + shownText(written[wanted.size()]));
        else if (written.size() < wanted.size())
            failures.push_back("the console has " + std::to_string(written.size()) + " lines; expected "
                               + std::to_string(wanted.size()) + ", the first missing one "
                               + shownText(wanted[written.size()]));
    }
}

void checkConsoleContains(const GradeCase::Expect& expect, const RunResult& run, std::vector<std::string>& failures)
{
    // Joining the lines, with a line feed after each, lets an expected text reach across a line
    // boundary.
    std::string whole;
    for (const std::string& line : run.transcript)
        whole += line + '\n';
    for (const std::string& text : expect.consoleContains)
        if (whole.find(text) == std::string::npos)
            failures.push_back("the console lacks " + shownText(text));
}

void checkInstructions(const GradeCase::Expect& expect, const RunResult& run, std::vector<std::string>& failures)
{
    // The limit is inclusive: with a maximum of 100, 100 instructions pass and 101 fail.
    if (run.executed > *expect.maxInstructions)
        failures.push_back("took " + std::to_string(run.executed) + " instructions; expected at most "
                           + std::to_string(*expect.maxInstructions));
}

void checkNotes(const GradeCase::Expect& expect, const RunResult& run, std::vector<std::string>& failures)
{
    const std::vector<GradeCase::Note>& wanted = *expect.notes;
    // Both lengths are rounded before they are compared, so a difference that rounding removes is
    // no failure.
    const auto same = [](const NoteRecorder::Note& played, const GradeCase::Note& note) {
        return played.number == note.number
            && RunReport::roundedMs(played.lengthMs) == RunReport::roundedMs(note.lengthMs);
    };
    const std::size_t common = std::min(run.notes.size(), wanted.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!same(run.notes[i], wanted[i])) {
            failures.push_back("note " + std::to_string(i + 1) + " is "
                               + noteText(run.notes[i].number, run.notes[i].lengthMs) + "; expected "
                               + noteText(wanted[i].number, wanted[i].lengthMs));
            // One note left out shifts all that follow, so the first difference is told alone, and
            // the count is compared only when the common part agrees.
            return;
        }
    }
    if (run.notes.size() != wanted.size())
        failures.push_back(std::to_string(run.notes.size()) + " notes played; expected "
                           + std::to_string(wanted.size()));
}

} // namespace

std::string shownText(const std::string& text)
{
    std::string shown = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the `< 0x20` test
        // below; as unsigned they stay out of it, and UTF-8 text is shown unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': shown += "\\\""; break;
        case '\\': shown += "\\\\"; break;
        case '\t': shown += "\\t"; break;
        case '\f': shown += "\\f"; break;
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        default:
            // The remaining control characters become two hex digits: byte 7 is shown as \x07.
            if (byte < 0x20 || byte == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02X", byte);
                shown += escape;
            } else {
                shown += c;
            }
        }
    }
    return shown + '"';
}

std::vector<ExpectationCheck> checkedExpectations(const GradeCase::Expect& expect, const RunResult& run)
{
    using Check = void (*)(const GradeCase::Expect&, const RunResult&, std::vector<std::string>&);
    // In the order GradeCase::expectations() names them.
    const std::array<std::pair<const char*, Check>, 7> checks{{{"stop", checkStop},
                                                               {"registers", checkRegisters},
                                                               {"memory", checkMemory},
                                                               {"console", checkConsole},
                                                               {"console_contains", checkConsoleContains},
                                                               {"notes", checkNotes},
                                                               {"max_instructions", checkInstructions}}};
    // Matched to `checks` by position, so a new expectation needs an entry at the same index in
    // both. Empty registers, memory or console_contains mean there is nothing to check, whereas a
    // console or notes list that is present but empty is checked: it expects no output at all.
    const std::array<bool, 7> present{expect.stop.has_value(),    !expect.registers.empty(),
                                      !expect.memory.empty(),     expect.console.has_value(),
                                      !expect.consoleContains.empty(), expect.notes.has_value(),
                                      expect.maxInstructions.has_value()};
    std::vector<ExpectationCheck> checked;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (!present[i])
            continue;
        ExpectationCheck one{checks[i].first, {}};
        checks[i].second(expect, run, one.failures);
        // Added even without failures, since the caller needs the names of the expectations that
        // were met.
        checked.push_back(std::move(one));
    }
    return checked;
}

std::vector<std::string> caseFailures(const GradeCase::Expect& expect, const RunResult& run)
{
    std::vector<std::string> failures;
    // The loop keeps the returned vector alive until it ends, so the references into it stay
    // valid.
    for (ExpectationCheck& one : checkedExpectations(expect, run))
        failures.insert(failures.end(), one.failures.begin(), one.failures.end());
    return failures;
}
