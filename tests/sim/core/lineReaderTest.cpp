// Reading a file line by line in bounded memory: line ends, cut lines, blank lines, and line
// ends that straddle two reads.

#include "core/lineReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Each line's kept text, "+" when cut, "_" when blank.
Lines readAll(const std::string& bytes, std::size_t keep = LineReader::defaultKeep)
{
    std::istringstream in(bytes);
    LineReader reader(in, keep);
    Lines lines;
    while (const auto line = reader.next())
        lines.push_back(line->head + (line->cut ? "+" : "") + (line->blank ? "_" : ""));
    return lines;
}

struct LinesCase {
    const char* name;
    std::string bytes;
    std::size_t keep;
    Lines expected;
};

class Split : public ::testing::TestWithParam<LinesCase> {};

TEST_P(Split, AsWritten)
{
    EXPECT_EQ(readAll(GetParam().bytes, GetParam().keep), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, Split,
    ::testing::Values(LinesCase{"empty_file", "", 8, {}},
                      LinesCase{"lf", "ab\ncd\n", 8, {"ab", "cd"}},
                      LinesCase{"crlf", "ab\r\ncd\r\n", 8, {"ab", "cd"}},
                      LinesCase{"lone_cr", "ab\rcd\r", 8, {"ab", "cd"}},
                      LinesCase{"no_final_end", "ab\ncd", 8, {"ab", "cd"}},
                      LinesCase{"empty_lines", "\n\r\n\r", 8, {"_", "_", "_"}},
                      LinesCase{"cut_keeps_the_head", "abcdefgh\nxy\n", 3, {"abc+", "xy"}},
                      LinesCase{"blank_beyond_the_cut", "   \t   \n", 2, {"  +_"}},
                      LinesCase{"text_beyond_the_cut", "     x\n", 2, {"  +"}},
                      LinesCase{"byte_order_mark", "\xEF\xBB\xBF" "ab\ncd\n", 8, {"ab", "cd"}},
                      LinesCase{"byte_order_mark_alone", "\xEF\xBB\xBF", 8, {}},
                      LinesCase{"byte_order_mark_then_line_end", "\xEF\xBB\xBF\nab", 8, {"_", "ab"}},
                      LinesCase{"byte_order_mark_later_is_text", "ab\n\xEF\xBB\xBF" "cd", 8, {"ab", "\xEF\xBB\xBF" "cd"}},
                      LinesCase{"part_of_a_mark_is_text", "\xEF\xBB" "ab", 8, {"\xEF\xBB" "ab"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A "\r\n" split between two reads is still one line end, wherever the reads fall: the
// reader's reads grow with the file, so every position over the first few of them is tried.
TEST(LineReaderTest, CarriageReturnAndLineFeedInTwoReads)
{
    for (std::size_t before = 5; before <= 4200; ++before) {
        const Lines lines = readAll(std::string(before, 'a') + "\r\nB105\n", 4);
        ASSERT_EQ(lines, (Lines{"aaaa+", "B105"})) << before << " bytes before the line end";
    }
    EXPECT_EQ(readAll(std::string(65535, 'a') + "\r\nB105\n", 4), (Lines{"aaaa+", "B105"}));
}

} // namespace
