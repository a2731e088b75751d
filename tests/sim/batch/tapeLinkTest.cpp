// The reader link that answers from a tape image as the reader itself does, loaded and
// running.

#include "batch/tapeLink.h"

#include <gtest/gtest.h>

#include <bit>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A tape image of these bytes, one row each, as the reader reads one: the parity goes with
// each row's value.
tapeunit::TapeImage imageOf(const std::string& bytes)
{
    tapeunit::TapeImage image;
    for (const char row : bytes) {
        const auto holes = static_cast<unsigned char>(row);
        image.rows.push_back(std::popcount(holes) % 2 ? -int(holes) : int(holes));
    }
    return image;
}

std::string fromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

TEST(TapeLink, WithoutATapeNoRequestIsAnswered)
{
    TapeLink link(std::nullopt);
    for (const char* request : {"status", "requestdata", "getdata", "burst", "die"})
        EXPECT_FALSE(link.ptr_request(request)) << request;
}

std::string byte(int value)
{
    return std::string(1, static_cast<char>(value));
}

// One request and the reply it must get.
struct Exchange {
    const char* request;
    std::string reply;
};

struct ExchangeCase {
    const char* name;
    std::string tape;
    std::vector<Exchange> exchanges;
};

void PrintTo(const ExchangeCase& row, std::ostream* out)
{
    *out << row.name;
}

class TapeLinkExchanges : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(TapeLinkExchanges, AnswerAsTheReaderDoes)
{
    TapeLink link(imageOf(GetParam().tape));
    int step = 0;
    for (const Exchange& exchange : GetParam().exchanges) {
        ++step;
        EXPECT_EQ(link.ptr_request(exchange.request), exchange.reply)
            << "request " << step << ": " << exchange.request;
    }
}

const std::string twoRows = fromHex("4869");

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
                     fromHex("41"),
                     {{"requestdata", "requestdata"},
                      {"getdata", byte(0x41)},
                      {"requestdata", "requestdata"},
                      {"getdata", byte(0x41)},
                      {"getdata", byte(0x41)}}},
        // The reader keeps what it has sent: a second burst sends the tape again after it.
        ExchangeCase{"ABurstRunsTheTapeToItsEnd",
                     fromHex("B1050000"),
                     {{"burst", fromHex("B1050000")},
                      {"status", byte(TapeLink::endOfTape)},
                      {"burst", fromHex("B1050000B1050000")},
                      {"die", byte(TapeLink::endOfTape)}}},
        ExchangeCase{"ABurstIsCutToWhatTheSimulatorReads",
                     std::string(ReaderLink::maxReply + 10, 'x'),
                     {{"burst", std::string(ReaderLink::maxReply, 'x')}}},
        ExchangeCase{"AnUnknownWordGetsAnEmptyReply", twoRows, {{"rewind", std::string()}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tape image with a character that is neither a hole nor a blank plays as the reader plays
// it once its run button is pressed: the row is read without the bad character.
TEST(TapeLink, ATapeWithABadCharacterPlaysAsTheReaderPlaysIt)
{
    std::istringstream text("-OO-O.--x\n-O--O.---\n");
    const std::optional<tapeunit::TapeImage> image = tapeunit::read_tape_image(text);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->bad_characters);
    TapeLink link(*image);
    EXPECT_EQ(link.ptr_request("status"), byte(TapeLink::running));
    EXPECT_EQ(link.ptr_request("requestdata"), "requestdata");
    EXPECT_EQ(link.ptr_request("getdata"), byte(0x68));
    EXPECT_EQ(link.ptr_request("requestdata"), "requestdata");
    EXPECT_EQ(link.ptr_request("getdata"), byte(0x48));
}

// A program that reads a tape to its end: it asks for a byte, takes it while the status says
// one is latched and stops when the status says the tape has ended. Longer tapes pass through
// the reader's window more than once, and rows with an odd number of holes come out whole.
class TapeLinkReadLoop : public ::testing::TestWithParam<std::string> {};

TEST_P(TapeLinkReadLoop, EndsWithEveryRow)
{
    const std::string& tape = GetParam();
    TapeLink link(imageOf(tape));
    ASSERT_EQ(link.ptr_request("status"), byte(TapeLink::running));
    std::string read;
    bool ended = false;
    for (std::size_t turn = 0; turn < 2 * tape.size() + 10 && !ended; ++turn) {
        link.ptr_request("requestdata");
        const std::optional<std::string> status = link.ptr_request("status");
        ASSERT_TRUE(status && status->size() == 1);
        if (status->at(0) == TapeLink::byteLatched)
            read += *link.ptr_request("getdata");
        else
            ended = status->at(0) == TapeLink::endOfTape;
    }
    EXPECT_TRUE(ended) << "the status never said the tape had ended";
    EXPECT_EQ(read, tape);
}

std::string counting(int rows)
{
    std::string tape;
    for (int k = 0; k < rows; ++k)
        tape += static_cast<char>(k * 7);
    return tape;
}

INSTANTIATE_TEST_SUITE_P(Reader, TapeLinkReadLoop,
                         ::testing::Values(fromHex("4869"), fromHex("00FF01"), counting(130)),
                         [](const auto& info) { return "Rows" + std::to_string(info.param.size()); });

} // namespace
