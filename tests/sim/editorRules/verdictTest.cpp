// The "Error" rule and the assembler's argument lists.

#include "editorRules/assemblerCommand.h"
#include "editorRules/errorRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how an assembler's output is judged and how the command that starts an assembler is put
// together. readVerdict takes the output as one text and returns whether it failed along with the
// line numbers it names; assemblerCommand returns a program and a list of arguments. Both are
// compared with tables of expected values, and no assembler is run.
struct VerdictCase {
    const char* name;
    const char* output;
    bool failed;
    std::vector<int> lines;
};

// Reading starts right after the first "Error" and takes the words made of digits alone. "Errors:
// 7" leaves "s:" and 7, so 7 counts; "12." and "-3" do not. A second "Error" is just another word,
// so both 1 and 2 are taken. A number too large for an int is dropped, not clamped, and failed can
// be true with no lines at all.
const VerdictCase verdictCases[] = {
    {"TwoLines", "Error in line 12 and 15", true, {12, 15}},
    {"NumberWithAFullStop", "Error at line 12.", true, {}},
    {"NumbersBeforeTheWordDoNotCount", "3 things\nError in line 4", true, {4}},
    {"InsideALongerWord", "Errors: 7", true, {7}},
    {"CaseMatters", "error in line 5", false, {}},
    {"Clean", "tavika V2.1\nSeems OK\n", false, {}},
    {"OnlyTheFirstErrorCounts", "x Error 1\nError 2", true, {1, 2}},
    {"SignedIsNotDigits", "Error -3 +4 5", true, {5}},
    {"TabsAndLineEndsPartWords", "Error\t3\r\n4\n", true, {3, 4}},
    {"ANoBreakSpacePartsWords", "Error 3\xc2\xa0" "4", true, {3, 4}},
    {"ALetterBeyondAsciiIsNoSpace", "Error 3\xc3\xa9 4", true, {4}},
    {"TooLargeForALineNumber", "Error 99999999999 6", true, {6}},
    {"LeadingZeros", "Error 007", true, {7}},
    {"ErrorAfterALetterBeyondAscii", "caf\xc3\xa9 Error 8", true, {8}},
};

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, FollowTheFirstError)
{
    const VerdictCase& c = GetParam();
    const AssemblyVerdict verdict = readVerdict(c.output);
    EXPECT_EQ(verdict.failed, c.failed);
    EXPECT_EQ(verdict.lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(ErrorRule, Verdicts, ::testing::ValuesIn(verdictCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CommandCase {
    const char* name;
    AssemblerChoice choice;
    const char* tape;
    bool windows;
    const char* program;
    std::vector<std::string> arguments;
};

// Tavika gets the tape as an argument of its own and the file with its extension. Morsk2 gets the
// name without extension, and tape 8 turns -hm into -hm8. On Windows the program loses its "./";
// the file path loses it for Morsk2 only.
const CommandCase commandCases[] = {
    {"TavikaNoTape", AssemblerChoice::Tavika, "0", false, "./tavika", {"-i", "./programs/demo.vxs", "-t", "0", "-l"}},
    {"TavikaPtr8", AssemblerChoice::Tavika, "8", false, "./tavika", {"-i", "./programs/demo.vxs", "-t", "8", "-l"}},
    {"TavikaOnWindows", AssemblerChoice::Tavika, "0", true, "tavika", {"-i", "./programs/demo.vxs", "-t", "0", "-l"}},
    {"Morsk2NoTape", AssemblerChoice::Morsk2, "0", false, "./morsk2", {"-hm", "./programs/demo"}},
    {"Morsk2Ptr8", AssemblerChoice::Morsk2, "8", false, "./morsk2", {"-hm8", "./programs/demo"}},
    {"Morsk2OnWindows", AssemblerChoice::Morsk2, "8", true, "morsk2", {"-hm8", "programs/demo"}},
};

class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, NameTheProgramInTheWorkingDirectoryAndPassAnArgumentList)
{
    const CommandCase& c = GetParam();
    const ChildCommand command = assemblerCommand(c.choice, "demo.vxs", c.tape, c.windows);
    EXPECT_EQ(command.program, c.program);
    EXPECT_EQ(command.arguments, c.arguments);
}

INSTANTIATE_TEST_SUITE_P(Assemblers, Commands, ::testing::ValuesIn(commandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, AFileNameWithShellSyntaxStaysOneArgument)
{
    const ChildCommand command = assemblerCommand(AssemblerChoice::Tavika, "a b;rm x.vxs", "0", false);
    // Must hold before element 1 is read, since indexing past the end is undefined.
    ASSERT_EQ(command.arguments.size(), 5u);
    // The space and the semicolon arrive unquoted and unsplit, as part of a single list element.
    EXPECT_EQ(command.arguments[1], "./programs/a b;rm x.vxs");
}

TEST(Commands, AssemblersAreNamedAsInTheMenu)
{
    EXPECT_EQ(assemblerName(AssemblerChoice::Tavika), "tavika");
    EXPECT_EQ(assemblerName(AssemblerChoice::Morsk2), "morsk2");
}

} // namespace
