// Every expectation of a case against one run: each difference a sentence, none when it holds.

#include "batch/caseCheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the run did: halted after 12 instructions with REG-1 = 000C, cells 30 and 31 = 000C and
// 0001, three console lines, and two notes.
RunResult theRun()
{
    // Built afresh for each row, so nothing one check does can leak into the next.
    RunResult run;
    run.stop = "Halt";
    run.halted = true;
    run.instructions = 12;
    run.executed = 12;
    // Only REG-1 is set; the rows that expect 0 in REG-2 and report 0000 for REG-F rely on
    // registers starting at zero.
    run.registers[1] = 0x000C;
    run.memory[0x30] = 0x000C;
    run.memory[0x31] = 0x0001;
    // The tab and form feed in the last line let a row check that a failure shows them as \t and
    // \f, not raw.
    run.transcript = {"->$0005", "->$0007", "$000C\t12\t\f"};
    run.notes = {{60, 250.0}, {64, 500.0}};
    return run;
}

// The expect function edits a default expectation, so whatever it leaves unset must produce no
// failure.
struct Row {
    const char* name;
    std::function<void(GradeCase::Expect&)> expect;
    std::vector<std::string> failures;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class CaseCheck : public ::testing::TestWithParam<Row> {};

TEST_P(CaseCheck, SaysEveryDifferenceAndNothingElse)
{
    GradeCase::Expect expect;
    GetParam().expect(expect);
    // Whole vectors are compared, so the order, number and exact wording of the sentences all
    // count.
    EXPECT_EQ(caseFailures(expect, theRun()), GetParam().failures);
}

using E = GradeCase::Expect;

INSTANTIATE_TEST_SUITE_P(
    Expectations, CaseCheck,
    ::testing::Values(
        Row{"nothing_expected", [](E&) {}, {}},
        Row{"all_that_holds",
            [](E& e) {
                e.stop = "Halt";
                e.registers = {{1, 0x000C}, {2, 0}};
                // The address is that of the first value and the rest follow on: 000C at 30, 0001
                // at 31.
                e.memory = {{0x30, {0x000C, 0x0001}}};
                e.console = {"->$0005", "->$0007", "$000C\t12\t\f"};
                // The second text spans two lines, so it is found only if the console is searched
                // as lines joined by \n.
                e.consoleContains = {"$000C", "->$0007\n$000C"};
                e.notes = {{{60, 250}, {64, 500}}};
                // The limit is inclusive: 12 passes here, while 11 fails in the last row.
                e.maxInstructions = 12;
            },
            {}},
        Row{"stop", [](E& e) { e.stop = "Stopped on Break"; },
            {"stopped on Halt after 12 instructions; expected Stopped on Break"}},
        Row{"registers_and_cells",
            [](E& e) {
                e.registers = {{1, 0x000D}, {0xF, 1}};
                // Cell 30 matches, so only the second value is reported, at 30 + 1 = 31.
                e.memory = {{0x30, {0x000C, 0x0002}}};
            },
            {"REG-1 is 000C; expected 000D", "REG-F is 0000; expected 0001", "cell 31 is 0001; expected 0002"}},
        Row{"a_console_line", [](E& e) { e.console = {"->$0005", "->$0009", "x"}; },
            {R"(console line 2 is "->$0007"; expected "->$0009")"}},
        Row{"a_console_line_and_the_count", [](E& e) { e.console = {"->$0005", "->$0009"}; },
            {R"(console line 2 is "->$0007"; expected "->$0009"; the console has 3 lines; expected 2)"}},
        Row{"a_console_line_too_many", [](E& e) { e.console = {"->$0005", "->$0007"}; },
            {R"(the console has 3 lines; expected 2, the first extra one "$000C\t12\t\f")"}},
        Row{"a_console_line_too_few", [](E& e) { e.console = {"->$0005", "->$0007", "$000C\t12\t\f", ""}; },
            {R"(the console has 3 lines; expected 4, the first missing one "")"}},
        Row{"console_text", [](E& e) { e.consoleContains = {"$000C", "$000D"}; }, {R"(the console lacks "$000D")"}},
        Row{"a_note", [](E& e) { e.notes = {{{60, 250}, {64, 750}}}; }, {"note 2 is [64, 500]; expected [64, 750]"}},
        Row{"note_count", [](E& e) { e.notes = {{{60, 250}}}; }, {"2 notes played; expected 1"}},
        Row{"efficiency", [](E& e) { e.maxInstructions = 11; }, {"took 12 instructions; expected at most 11"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
