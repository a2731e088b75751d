// Reading a file line by line in bounded memory: line ends, cut lines, blank lines, and line
// ends that straddle two reads.

#include "machine/lineReader.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QStringList readAll(const QByteArray& bytes, qsizetype keep = LineReader::defaultKeep)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(buffer, keep);
    QStringList lines;
    while (const auto line = reader.next())
        lines << QString::fromLatin1(line->head) + (line->cut ? QStringLiteral("+") : QString()) +
                     (line->blank ? QStringLiteral("_") : QString());
    return lines;
}

struct LinesCase {
    const char* name;
    QByteArray bytes;
    qsizetype keep;
    QStringList expected; // each line's kept text, "+" when cut, "_" when blank
};

class Lines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(Lines, SplitAsWritten)
{
    EXPECT_EQ(readAll(GetParam().bytes, GetParam().keep), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, Lines,
    ::testing::Values(LinesCase{"empty_file", "", 8, {}},
                      LinesCase{"lf", "ab\ncd\n", 8, {"ab", "cd"}},
                      LinesCase{"crlf", "ab\r\ncd\r\n", 8, {"ab", "cd"}},
                      LinesCase{"lone_cr", "ab\rcd\r", 8, {"ab", "cd"}},
                      LinesCase{"no_final_end", "ab\ncd", 8, {"ab", "cd"}},
                      LinesCase{"empty_lines", "\n\r\n\r", 8, {"_", "_", "_"}},
                      LinesCase{"cut_keeps_the_head", "abcdefgh\nxy\n", 3, {"abc+", "xy"}},
                      LinesCase{"blank_beyond_the_cut", "   \t   \n", 2, {"  +_"}},
                      LinesCase{"text_beyond_the_cut", "     x\n", 2, {"  +"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads come in 64 KiB pieces: a "\r\n" split between two of them is still one line end.
TEST(LineReaderTest, CarriageReturnAndLineFeedInTwoReads)
{
    QByteArray bytes(65535, 'a');
    bytes += "\r\nB105\n";
    const QStringList lines = readAll(bytes, 4);
    EXPECT_EQ(lines, QStringList({"aaaa+", "B105"}));
}

} // namespace
