// How the reader's replies are read: numbers from their bytes, and the refusal of a tape that
// does not fit.

#include "devices/tapeReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NumberCase {
    const char* name;
    std::string reply;
    int value;
};

class ReplyNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReplyNumbers, ReadAsUnsignedBigEndian)
{
    EXPECT_EQ(TapeReader::replyNumber(GetParam().reply), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Reader, ReplyNumbers,
                         ::testing::Values(NumberCase{"empty", std::string(), 0},
                                           NumberCase{"oneByte", std::string("\x04", 1), 4},
                                           NumberCase{"highBit", std::string("\xFF", 1), 255},
                                           NumberCase{"twoBytes", std::string("\x01\x02", 2), 0x0102},
                                           NumberCase{"leadingZeroBytes", std::string("\x00\x00\x01\x02", 4), 0x0102},
                                           // wider than a word: the 16 leading binary digits
                                           NumberCase{"threeBytes", std::string("\x01\x02\x03", 3), 0x8101},
                                           NumberCase{"threeBytesAllOnes", std::string("\xFF\xFF\xFF", 3), 0xFFFF},
                                           NumberCase{"fourBytes", std::string("\x01\x00\x00\x00", 4), 0x8000},
                                           NumberCase{"fourBytesHighBit", std::string("\x80\x01\x02\x03", 4), 0x8001}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
    int words;
    const char* text;
};

class MaxStarts : public ::testing::TestWithParam<StartCase> {};

TEST_P(MaxStarts, HexWithoutLeadingZerosAndASign)
{
    EXPECT_EQ(TapeReader::maxStartText(GetParam().words), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Reader, MaxStarts,
                         ::testing::Values(StartCase{20, "EC"}, StartCase{300, "-2C"}, StartCase{256, "0"},
                                           StartCase{255, "1"}, StartCase{512, "-100"}),
                         [](const auto& info) { return "words" + std::to_string(info.param.words); });

} // namespace
