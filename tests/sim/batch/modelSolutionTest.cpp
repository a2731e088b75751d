// A case file filled in from a model reads back as the cases the model gave: whatever the
// model wrote on its console, and whether or not the file starts with a byte-order mark.

#include "batch/gradeCases.h"
#include "batch/modelSolution.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::string consoleCase = "[[case]]\nname = \"echo\"\npoints = 1\n[case.expect]\n"
                                "console = \"solution\"   # what the model writes\n";

GradeCases parsed(const std::string& text)
{
    std::string error;
    const std::optional<GradeCases> cases = GradeCases::parse(text, "cases.toml", &error);
    EXPECT_TRUE(cases) << error << "\n" << text;
    return cases.value_or(GradeCases());
}

// The cases of `text` with the model's console in the only case.
GradeCases withConsole(const GradeCases& read, const std::vector<std::string>& console)
{
    GradeCases filled = read;
    filled.cases.at(0).expect.console = console;
    return filled;
}

struct ConsoleText {
    const char* name;
    std::string line;
};

void PrintTo(const ConsoleText& text, std::ostream* os)
{
    *os << text.name;
}

class AModelsConsoleLine : public ::testing::TestWithParam<ConsoleText> {};

TEST_P(AModelsConsoleLine, ReadsBackAsTheSameLine)
{
    const GradeCases read = parsed(consoleCase);
    const std::vector<std::string> console{"->$0005", GetParam().line, "$000C\t12\t\f"};
    std::string error;
    const std::optional<std::string> text =
        ModelSolution::filledText(consoleCase, read, withConsole(read, console), "cases.toml", &error);
    ASSERT_TRUE(text) << error;
    EXPECT_TRUE(text->ends_with("   # what the model writes\n")) << *text;
    const GradeCases back = parsed(*text);
    ASSERT_EQ(back.cases.size(), 1u);
    ASSERT_TRUE(back.cases[0].expect.console);
    EXPECT_EQ(*back.cases[0].expect.console, console) << *text;
    EXPECT_TRUE(back.cases[0].expect.fromSolution.empty()) << *text;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AModelsConsoleLine,
    ::testing::Values(ConsoleText{"a_word_of_zero", std::string("$0000\t0\t\0", 10)},
                      ConsoleText{"delete", "$007F\t127\t\x7F"}, ConsoleText{"quote_and_backslash", "\"\\\""},
                      ConsoleText{"carriage_return_and_escape", "a\rb\x1B"}, ConsoleText{"accented", "$00E9\t233\té"},
                      ConsoleText{"next_line", "$0085\t133\t\xC2\x85"},
                      ConsoleText{"line_separator", "\xE2\x80\xA8"}, ConsoleText{"not_a_character", "\xEF\xBF\xBF"},
                      ConsoleText{"astral", "\xF0\x9F\x98\x80"}, ConsoleText{"empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct NotText {
    const char* name;
    std::string line;
    const char* shown;
};

void PrintTo(const NotText& text, std::ostream* os)
{
    *os << text.name;
}

class AModelsConsoleBytes : public ::testing::TestWithParam<NotText> {};

// No TOML string holds a byte that is not UTF-8, and none that reads back as another would
// stand for the same line: the fill is refused, naming the value and the byte.
TEST_P(AModelsConsoleBytes, ThatAreNotUtf8AreRefused)
{
    const GradeCases read = parsed(consoleCase);
    std::string error;
    const std::optional<std::string> text = ModelSolution::filledText(
        consoleCase, read, withConsole(read, {"->$0005", "ok", GetParam().line}), "cases.toml", &error);
    EXPECT_FALSE(text) << *text;
    EXPECT_EQ(error, std::string("cases.toml:5:11: case \"echo\": the model's console line 3 holds the byte ")
                         + GetParam().shown + ", which is not UTF-8: no case file can expect it");
}

INSTANTIATE_TEST_SUITE_P(Bytes, AModelsConsoleBytes,
                         ::testing::Values(NotText{"a_byte_of_ff", "ab\xFF", "\\xFF"},
                                           NotText{"a_sequence_cut_short", "\xC3", "\\xC3"},
                                           NotText{"an_overlong_nul", "\xC0\x80", "\\xC0"},
                                           NotText{"a_surrogate", "x\xED\xA0\x80", "\\xED"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A byte-order mark is no character of the first line: a value there is found where it stands,
// and the mark stays.
TEST(FilledText, AByteOrderMarkLeavesTheFirstLineWhereItWas)
{
    const std::string bom = "\xEF\xBB\xBF";
    const std::string line = "case = [{ name = \"é\", points = 1, expect = { registers = { 1 = \"solution\", 2 = "
                             "\"solution\" } } }] # é\n";
    const std::string text = bom + line;
    const GradeCases read = parsed(text);
    ASSERT_EQ(read.cases.size(), 1u);
    GradeCases filled = read;
    filled.cases[0].expect.registers = {{1, 0x000C}, {2, 0xBEEF}};
    std::string error;
    const std::optional<std::string> out = ModelSolution::filledText(text, read, filled, "cases.toml", &error);
    ASSERT_TRUE(out) << error;
    EXPECT_EQ(*out, bom + "case = [{ name = \"é\", points = 1, expect = { registers = { 1 = \"000C\", 2 = \"BEEF\" } } "
                          "}] # é\n");
    const GradeCases back = parsed(*out);
    ASSERT_EQ(back.cases.size(), 1u);
    EXPECT_EQ(back.cases[0].expect.registers, filled.cases[0].expect.registers);
}

} // namespace
