// The tape image read into bytes, and the reader link that answers from it as the reader
// itself does, loaded and running.

#include "batch/tapeLink.h"
#include "batch/tapeRows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(TapeRows, RowsAreReadAsBytesHighBitFirst)
{
    EXPECT_EQ(TapeRows::row("-O--O.---"), 0x48);
    EXPECT_EQ(TapeRows::row("-OO-O.--O"), 0x69);
    EXPECT_EQ(TapeRows::row("OOOOO.OOO"), 0xFF);
    EXPECT_EQ(TapeRows::row("-----.---  anything after the row"), 0x00);
    EXPECT_FALSE(TapeRows::row("-----.--"));
    EXPECT_FALSE(TapeRows::row("-----O---"));
    EXPECT_FALSE(TapeRows::row("--x--.---"));
}

TEST(TapeRows, BlankLinesAndLineEndsAreSkipped)
{
    QString error;
    const std::optional<QByteArray> bytes = TapeRows::parse("O-OO-.--O\r\n\n-----.O-O\n", &error);
    ASSERT_TRUE(bytes) << error.toStdString();
    EXPECT_EQ(*bytes, QByteArray::fromHex("B105"));
}

TEST(TapeLink, WithoutATapeNoRequestIsAnswered)
{
    TapeLink link(std::nullopt);
    for (const char* request : {"status", "requestdata", "getdata", "burst", "die"})
        EXPECT_FALSE(link.ptr_request(request)) << request;
}

QByteArray byte(int value)
{
    return QByteArray(1, static_cast<char>(value));
}

// One request and the reply it must get.
struct Exchange {
    const char* request;
    QByteArray reply;
};

struct ExchangeCase {
    const char* name;
    QByteArray tape;
    std::vector<Exchange> exchanges;
};

void PrintTo(const ExchangeCase& row, std::ostream* out)
{
    *out << row.name;
}

class TapeLinkExchanges : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(TapeLinkExchanges, AnswerAsTheReaderDoes)
{
    TapeLink link(GetParam().tape);
    int step = 0;
    for (const Exchange& exchange : GetParam().exchanges) {
        ++step;
        EXPECT_EQ(link.ptr_request(exchange.request), exchange.reply)
            << "request " << step << ": " << exchange.request;
    }
}

const QByteArray twoRows = QByteArray::fromHex("4869");

INSTANTIATE_TEST_SUITE_P(
    Reader, TapeLinkExchanges,
    ::testing::Values(
        // Nothing has been latched yet; the tape still moves on a row.
        ExchangeCase{"GetdataBeforeAnyRequestdataGivesZeroAndAdvances",
                     twoRows,
                     {{"status", byte(TapeLink::running)},
                      {"getdata", byte(0)},
                      {"requestdata", "requestdata"},
                      {"getdata", byte(0x69)}}},
        ExchangeCase{"EndOfTapeOnceTheLastRowIsTakenAndItStays",
                     twoRows,
                     {{"status", byte(TapeLink::running)},
                      {"requestdata", "requestdata"},
                      {"status", byte(TapeLink::byteLatched)},
                      {"getdata", byte(0x48)},
                      {"requestdata", "requestdata"},
                      {"getdata", byte(0x69)},
                      {"status", byte(TapeLink::endOfTape)},
                      {"requestdata", "requestdata"},
                      {"status", byte(TapeLink::endOfTape)},
                      {"getdata", byte(0x69)},
                      {"status", byte(TapeLink::endOfTape)}}},
        ExchangeCase{"PastTheEndGetdataGivesTheLastLatchedByte",
                     QByteArray::fromHex("41"),
                     {{"requestdata", "requestdata"},
                      {"getdata", byte(0x41)},
                      {"requestdata", "requestdata"},
                      {"getdata", byte(0x41)},
                      {"getdata", byte(0x41)}}},
        // The reader keeps what it has sent: a second burst sends the tape again after it.
        ExchangeCase{"ABurstRunsTheTapeToItsEnd",
                     QByteArray::fromHex("B1050000"),
                     {{"burst", QByteArray::fromHex("B1050000")},
                      {"status", byte(TapeLink::endOfTape)},
                      {"burst", QByteArray::fromHex("B1050000B1050000")},
                      {"die", byte(TapeLink::endOfTape)}}},
        ExchangeCase{"ABurstIsCutToWhatTheSimulatorReads",
                     QByteArray(ReaderLink::maxReply + 10, 'x'),
                     {{"burst", QByteArray(ReaderLink::maxReply, 'x')}}},
        ExchangeCase{"AnUnknownWordGetsAnEmptyReply", twoRows, {{"rewind", QByteArray()}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A program that reads a tape to its end: it asks for a byte, takes it while the status says
// one is latched and stops when the status says the tape has ended. Longer tapes pass through
// the reader's window more than once, and rows with an odd number of holes come out whole.
class TapeLinkReadLoop : public ::testing::TestWithParam<QByteArray> {};

TEST_P(TapeLinkReadLoop, EndsWithEveryRow)
{
    const QByteArray& tape = GetParam();
    TapeLink link(tape);
    ASSERT_EQ(link.ptr_request("status"), byte(TapeLink::running));
    QByteArray read;
    bool ended = false;
    for (qsizetype turn = 0; turn < 2 * tape.size() + 10 && !ended; ++turn) {
        link.ptr_request("requestdata");
        const std::optional<QByteArray> status = link.ptr_request("status");
        ASSERT_TRUE(status && status->size() == 1);
        if (status->at(0) == TapeLink::byteLatched)
            read += *link.ptr_request("getdata");
        else
            ended = status->at(0) == TapeLink::endOfTape;
    }
    EXPECT_TRUE(ended) << "the status never said the tape had ended";
    EXPECT_EQ(read, tape);
}

QByteArray counting(int rows)
{
    QByteArray tape;
    for (int k = 0; k < rows; ++k)
        tape += static_cast<char>(k * 7);
    return tape;
}

INSTANTIATE_TEST_SUITE_P(Reader, TapeLinkReadLoop,
                         ::testing::Values(QByteArray::fromHex("4869"), QByteArray::fromHex("00FF01"), counting(130)),
                         [](const auto& info) { return "Rows" + std::to_string(info.param.size()); });

} // namespace
