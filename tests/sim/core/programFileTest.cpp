// Reading program files without a machine: faults the fuzz target found, kept as fixtures.

#include "core/programFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

ParsedProgram parse(const std::string& text)
{
    std::istringstream file(text);
    return parseProgram(file);
}

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct RepeatCase {
    const char* name;
    std::string text;
    std::vector<std::pair<int, Word>> stores;
};

class AddressLinesBack : public ::testing::TestWithParam<RepeatCase> {};

// Address lines that go back to cells already written replace their words: the list holds one
// word a cell, the last, however often the file comes back.
TEST_P(AddressLinesBack, KeepOneWordACell)
{
    const ParsedProgram parsed = parse(GetParam().text);
    EXPECT_FALSE(parsed.corrupt);
    EXPECT_FALSE(parsed.full);
    EXPECT_EQ(parsed.stores, GetParam().stores);
}

INSTANTIATE_TEST_SUITE_P(
    Loader, AddressLinesBack,
    ::testing::Values(
        RepeatCase{"SameCellTwice", "m10\n1111\nm10\n2222\n", {{0x10, 0x2222}}},
        RepeatCase{"BackAndForth", "0001\n0002\nm0\nabcd\nm1\n0000\n", {{0, 0xABCD}, {1, 0x0000}}},
        // The fuzz target's input: one word line far more often than memory has cells.
        RepeatCase{"OneLineThreeHundredTimes", "m0\n" + repeated("6162\nm0\n", 300), {{0, 0x6162}}},
        RepeatCase{"ManyRoundsOverTwoCells", repeated("m20\n1234\n5678\n", 1000), {{0x20, 0x1234}, {0x21, 0x5678}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
