/*
 * Drives TapeReader against two kinds of reader: a TapeReaderUnit holding a loaded tape, and
 * scripted or vanishing readers that go silent, reset, split or cut short their replies. A call
 * travels from TapeReader through ReaderSocket to the reader's port, and the answer comes back as
 * a status, a byte, words in FakeMachine's cells or a prompt. Tests built on ReaderTest share a
 * fixture, while the rest assemble the same chain by hand with a port and a time-out of their own.
 * Failed loads are checked for what they leave alone as well as for their message, since a load at
 * address 0 clears memory.
 */
#include "fakeMachine.h"
#include "readerRig.h"

#include "desktopDevices/readerSocket.h"
#include "devices/tapeReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tapeunit::Lamp;

// The simulator's reader functions against the real tape reader service.
class ReaderTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a reader without a port gives
    // one clear failure here instead of a time-out in each request.
    void SetUp() override { ASSERT_NE(reader.port, 0); }

    // A tape of `words` words, word k being 0x0100 + k.
    static std::vector<int> tapeOf(int words)
    {
        // The high byte is fixed at 1 and the low byte counts, so every cell shows which word
        // landed in it: word 19 is 0x0113. Past 256 words the low byte wraps and values repeat.
        std::vector<int> bytes;
        for (int k = 0; k < words; ++k) {
            bytes.push_back(1);
            bytes.push_back(k & 0xFF);
        }
        return bytes;
    }

    // Members are built in this order and the later ones use the earlier: link reads reader.port,
    // and ptr takes link and machine. Moving reader below link would read the port before it
    // exists.
    TapeReaderUnit reader;
    FakeMachine machine;
    ReaderSocket link{{reader.port, 20000}, serveWhileWaiting};
    std::vector<int> pauses;
    // The pause function only records the milliseconds asked for, so a test can check a delay
    // without sitting through it.
    TapeReader ptr{link, machine, [this](int ms) { pauses.push_back(ms); }};
};

TEST_F(ReaderTest, StatusOfAFreshReaderIsResetThenIdle)
{
    // Nothing happens between the first two queries, yet the answer goes from 0 to 2: asking is
    // itself what takes the reader out of its reset state.
    EXPECT_EQ(ptr.get_ptr_status(), 0);
    EXPECT_EQ(ptr.get_ptr_status(), 2);
    reader.load({0x41});
    EXPECT_EQ(ptr.get_ptr_status(), 1);
    EXPECT_TRUE(machine.prompts.empty());
}

TEST_F(ReaderTest, RequestThenGetDataReadsTheTapeRowByRow)
{
    reader.load({0x48, 0x69});
    ptr.request_ptr_data();
    // Status 4 shows a byte is waiting to be fetched. The second get returns 0x69 only because
    // another request came before it.
    EXPECT_EQ(ptr.get_ptr_status(), 4);
    EXPECT_EQ(ptr.get_ptr_data(), 0x48);
    ptr.request_ptr_data();
    EXPECT_EQ(ptr.get_ptr_data(), 0x69);
    EXPECT_TRUE(machine.prompts.empty());
}

TEST_F(ReaderTest, BurstAtAnAddressOtherThanZeroTouchesOnlyItsCells)
{
    reader.load({0x12, 0x34, 0x56, 0x78});
    machine.address = 0x10;
    machine.regs[3] = 0x77;
    // Four bytes make two words, high byte first, for 0x10 and 0x11. Cell 0x12 is the first one
    // past them, so its marker would reveal a load that ran on.
    machine.cells[0x12] = 0xAAAA;
    ptr.ptr_load("PTR");
    EXPECT_EQ(machine.cells[0x10], 0x1234);
    EXPECT_EQ(machine.cells[0x11], 0x5678);
    EXPECT_EQ(machine.cells[0x12], 0xAAAA);
    EXPECT_EQ(machine.memoryClears, 0);
    EXPECT_EQ(machine.registerClears, 0);
    EXPECT_EQ(machine.regs[3], 0x77);
    EXPECT_TRUE(machine.prompts.empty());
}

TEST_F(ReaderTest, BurstAtZeroClearsMemoryFirstAndRegistersAfter)
{
    reader.load({0x21, 0x05, 0x00, 0x00});
    // Leftovers that the load has to wipe. Cells 0 and 1 holding the tape's words afterwards shows
    // that the memory clear came before the storing, or it would have erased them too.
    machine.cells[0x40] = 0x1111;
    machine.regs[5] = 9;
    ptr.ptr_load("PTR");
    EXPECT_EQ(machine.cells[0], 0x2105);
    EXPECT_EQ(machine.cells[1], 0x0000);
    EXPECT_EQ(machine.cells[0x40], std::nullopt);
    EXPECT_EQ(machine.regs[5], 0);
    EXPECT_EQ(machine.memoryClears, 1);
    EXPECT_EQ(machine.registerClears, 1);
}

TEST_F(ReaderTest, TapeThatWouldRunPastTheLastCellIsRefused)
{
    reader.load(tapeOf(20));
    // Twenty words from 0xF0 would end at 0x103, past the last cell 0xFF. The highest start that
    // fits is 0x100 - 20 = 0xEC, the figure in the message.
    machine.address = 0xF0;
    ptr.ptr_load("PTR");
    EXPECT_EQ(machine.lastPrompt(), "Max start address EC Exceeded - Aborting");
    // The refusal covers the whole tape: the sixteen words that would have fitted are not stored
    // either.
    EXPECT_EQ(std::count_if(machine.cells.begin(), machine.cells.end(), [](auto c) { return c.has_value(); }), 0);

    reader.press(Lamp::run); // the burst went to the end of the tape; run it again
    // 0xEC would suit the 20 words of a single pass, but the limit follows from the bytes
    // received: 0x100 - 40 = 0xD8.
    machine.address = 0xEC;
    ptr.ptr_load("PTR");
    // A second burst without a reset brings the tape twice over: 40 words now.
    EXPECT_EQ(machine.lastPrompt(), "Max start address D8 Exceeded - Aborting");
}

TEST_F(ReaderTest, TapeThatJustFitsFillsTheTopCells)
{
    reader.load(tapeOf(20));
    // The exact limit: word 0 goes to 0xEC and word 19 to 0xEC + 19 = 0xFF. This and the refused
    // 0xF0 pin the bounds check from both sides.
    machine.address = 0xEC;
    ptr.ptr_load("PTR");
    EXPECT_EQ(machine.cells[0xEC], 0x0100);
    EXPECT_EQ(machine.cells[0xFF], 0x0113);
    EXPECT_EQ(machine.cells[0xEB], std::nullopt);
    EXPECT_TRUE(machine.prompts.empty());
}

TEST_F(ReaderTest, OddNumberOfBytesIsRefused)
{
    // Three bytes are one word and a half. The start address is 0, so an untouched memoryClears
    // shows the count is checked before anything is cleared.
    reader.load({1, 2, 3});
    ptr.ptr_load("PTR");
    EXPECT_EQ(machine.lastPrompt(), "PTR sent ODD number of bytes - Aborting");
    EXPECT_EQ(machine.memoryClears, 0);
    EXPECT_EQ(machine.cells[0], std::nullopt);
}

TEST_F(ReaderTest, ReaderThatIsNotRunningLoadsNothing)
{
    // Reset (0), then idle (2) once asked; loaded but not running (2); at the end of the tape (3).
    ptr.ptr_load("PTR");
    reader.load({1, 2}, false);
    ptr.ptr_load("PTR");
    reader.press(Lamp::run);
    ptr.ptr_load("PTR"); // loads, and leaves the reader at the end of its tape
    // Emptying the cells and moving the address separates the last attempt from the load that
    // succeeded. That load, at address 0, accounts for the single memory clear expected below.
    machine.cells.fill(std::nullopt);
    machine.address = 0x20;
    EXPECT_EQ(ptr.get_ptr_status(), 3);
    ptr.ptr_load("PTR");
    EXPECT_EQ(machine.cells[0x20], std::nullopt);
    EXPECT_EQ(machine.memoryClears, 1);
    // A reader that answers but is not running is passed over silently; prompts are kept for
    // failed requests and refused tapes.
    EXPECT_TRUE(machine.prompts.empty());
}

TEST_F(ReaderTest, DieEndsTheReaderASecondAfterAHalfSecondPause)
{
    ptr.kill_ptr();
    EXPECT_EQ(pauses, std::vector<int>{500});
    // The reader has not yet ended when kill_ptr returns; its end comes only while pumpUntil waits
    // for it.
    EXPECT_EQ(reader.ended, 0);
    EXPECT_TRUE(pumpUntil([this] { return reader.ended > 0; }));
    EXPECT_TRUE(machine.prompts.empty());
}

// --- no reader, or a reader that misbehaves ----------------------------------------------

TEST(NoReader, EveryRequestFailsWithItsOwnMessage)
{
    FakeMachine machine;
    ReaderSocket link({unusedPort(), 20000});
    std::vector<int> pauses;
    TapeReader ptr(link, machine, [&](int ms) { pauses.push_back(ms); });

    EXPECT_EQ(ptr.get_ptr_status(), std::nullopt);
    EXPECT_EQ(machine.lastPrompt(), "NO PAPER TAPE DEVICE FOUND - get status");
    ptr.request_ptr_data();
    EXPECT_EQ(machine.lastPrompt(), "NO PAPER TAPE DEVICE FOUND - request data");
    EXPECT_EQ(ptr.get_ptr_data(), std::nullopt);
    EXPECT_EQ(machine.lastPrompt(), "NO PAPER TAPE DEVICE FOUND - get data");
    // Starting from an empty list lets the comparison below prove that ptr_load gives one message:
    // it stops at the failed status query and never goes on to ask for the burst.
    machine.prompts.clear();
    ptr.ptr_load("PTR");
    EXPECT_EQ(machine.prompts, std::vector<std::string>{"NO PAPER TAPE DEVICE FOUND - get status"});
    EXPECT_EQ(machine.memoryClears, 0);
    ptr.kill_ptr();
    EXPECT_EQ(machine.lastPrompt(), "can't kill ptr program");
    EXPECT_TRUE(pauses.empty()); // the simulator closes at once
}

TEST(SilentReader, RequestFailsWhenTheTimeOutRunsOut)
{
    ScriptedReader silent({{"status", {{}, 0, true}}});
    FakeMachine machine;
    ReaderSocket link({silent.port, 300});
    TapeReader ptr(link, machine);
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(ptr.get_ptr_status(), std::nullopt);
    // The lower bound shows the failure came from waiting out the 300 ms, not from a connection
    // refused at once.
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(300));
    EXPECT_EQ(machine.lastPrompt(), "NO PAPER TAPE DEVICE FOUND - get status");
}

TEST(SilentReader, BurstThatNeverEndsLoadsNothing)
{
    // Status 1 gets ptr_load past its running check, so that the burst is the request left
    // unanswered.
    ScriptedReader silent({{"status", {{"\x01"}}}, {"burst", {{}, 0, true}}});
    FakeMachine machine;
    ReaderSocket link({silent.port, 300});
    TapeReader ptr(link, machine);
    ptr.ptr_load("PTR");
    EXPECT_EQ(machine.lastPrompt(), "NO PAPER TAPE DEVICE FOUND - tape load");
    EXPECT_EQ(machine.memoryClears, 0);
}

TEST(ScriptedBurst, ReplyInSeveralPiecesIsReadToItsEnd)
{
    // The pieces split both words: 12, then 34 56, then 78. Stopping after the first or second
    // piece would leave 1 or 3 bytes, an odd count that is refused.
    ScriptedReader pieces({{"status", {{"\x01"}}},
                           {"burst", {{std::string("\x12", 1), std::string("\x34\x56", 2), "\x78"}, 150}}});
    FakeMachine machine;
    ReaderSocket link({pieces.port, 20000});
    TapeReader ptr(link, machine);
    machine.address = 0x10;
    ptr.ptr_load("PTR");
    EXPECT_TRUE(machine.prompts.empty()) << machine.lastPrompt();
    EXPECT_EQ(machine.cells[0x10], 0x1234);
    EXPECT_EQ(machine.cells[0x11], 0x5678);
    EXPECT_EQ(pieces.requests(), (std::vector<std::string>{"status", "burst"}));
}

TEST(ScriptedBurst, EmptyBurstIsRefusedAndMemoryKept)
{
    // An empty reply still counts as an answer, so the message differs from the one for a missing
    // reader. It is also an even number of bytes, so the odd-count check alone would let it
    // through to clear memory.
    ScriptedReader empty({{"status", {{"\x01"}}}, {"burst", {}}});
    FakeMachine machine;
    ReaderSocket link({empty.port, 20000});
    TapeReader ptr(link, machine);
    machine.cells[7] = 0x4242;
    ptr.ptr_load("PTR");
    EXPECT_EQ(machine.prompts, std::vector<std::string>{"PTR sent no bytes - Aborting"});
    EXPECT_EQ(machine.memoryClears, 0);
    EXPECT_EQ(machine.registerClears, 0);
    EXPECT_EQ(machine.cells[7], 0x4242);
}

// The reader's process killed while the burst is being collected, at address 0 where a load
// would clear memory: the program already loaded stays, and the message line says why. With
// the request read the kernel closes the connection, an empty reply; with it unread the
// kernel resets it, no reply at all.
struct VanishingCase {
    // Becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    bool requestUnread;
    const char* message;
};

class VanishingMidBurst : public ::testing::TestWithParam<VanishingCase> {};

TEST_P(VanishingMidBurst, LoadsNothingAndKeepsWhatIsStored)
{
    VanishingReader reader(GetParam().requestUnread);
    FakeMachine machine;
    // The link calls this function while it waits for a reply, which is the moment the test needs
    // to kill the reader mid-request.
    ReaderSocket link({reader.port, 20000},
                    [&reader](const std::function<bool()>& finished) { reader.killWhenTheBurstArrives(finished); });
    TapeReader ptr(link, machine);
    machine.cells[0] = 0x9112;
    machine.cells[0x80] = 0x0042;
    ptr.ptr_load("PTR");
    // Guards the checks below, which would mean little if the reader had survived.
    EXPECT_TRUE(reader.killed);
    EXPECT_EQ(machine.prompts, std::vector<std::string>{GetParam().message});
    EXPECT_EQ(machine.memoryClears, 0);
    EXPECT_EQ(machine.registerClears, 0);
    EXPECT_EQ(machine.cells[0], 0x9112);
    EXPECT_EQ(machine.cells[0x80], 0x0042);
}

INSTANTIATE_TEST_SUITE_P(Reader, VanishingMidBurst,
                         ::testing::Values(VanishingCase{"RequestReadConnectionClosed", false,
                                                         "PTR sent no bytes - Aborting"},
                                           VanishingCase{"RequestUnreadConnectionReset", true,
                                                         "NO PAPER TAPE DEVICE FOUND - tape load"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A reader that resets the connection instead of ending its reply has not answered: each
// request fails with its own message, and nothing is read as 0. The reset comes with no
// bytes, or after a reply's first byte.
struct ResetCase {
    const char* name;
    std::map<std::string, ScriptedReader::Reply> script;
    // Makes the one TapeReader call under test, and checks its return value where it has one.
    std::function<void(TapeReader&)> ask;
    const char* message;
};

class ResettingReader : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResettingReader, FailsTheRequestWithItsMessage)
{
    ScriptedReader resetting(GetParam().script);
    FakeMachine machine;
    machine.cells[0] = 0x9112;
    ReaderSocket link({resetting.port, 20000});
    std::vector<int> pauses;
    TapeReader ptr(link, machine, [&](int ms) { pauses.push_back(ms); });
    GetParam().ask(ptr);
    EXPECT_EQ(machine.prompts, std::vector<std::string>{GetParam().message});
    EXPECT_EQ(machine.memoryClears, 0);
    EXPECT_EQ(machine.cells[0], 0x9112);
    EXPECT_TRUE(pauses.empty());
}

ScriptedReader::Reply resetWith(std::vector<std::string> pieces = {})
{
    ScriptedReader::Reply reply;
    reply.pieces = std::move(pieces);
    // The reset follows whatever pieces were given; with none it comes in place of any reply.
    reply.reset = true;
    return reply;
}

// In statusAfterItsByte the byte 2 would be a valid idle status on its own, yet the reset voids
// it. The burst row also scripts a running status, without which ptr_load would never ask for the
// burst.
INSTANTIATE_TEST_SUITE_P(
    Reader, ResettingReader,
    ::testing::Values(
        ResetCase{"status", {{"status", resetWith()}},
                  [](TapeReader& ptr) { EXPECT_EQ(ptr.get_ptr_status(), std::nullopt); },
                  "NO PAPER TAPE DEVICE FOUND - get status"},
        ResetCase{"statusAfterItsByte", {{"status", resetWith({"\x02"})}},
                  [](TapeReader& ptr) { EXPECT_EQ(ptr.get_ptr_status(), std::nullopt); },
                  "NO PAPER TAPE DEVICE FOUND - get status"},
        ResetCase{"requestdata", {{"requestdata", resetWith()}}, [](TapeReader& ptr) { ptr.request_ptr_data(); },
                  "NO PAPER TAPE DEVICE FOUND - request data"},
        ResetCase{"getdata", {{"getdata", resetWith()}},
                  [](TapeReader& ptr) { EXPECT_EQ(ptr.get_ptr_data(), std::nullopt); },
                  "NO PAPER TAPE DEVICE FOUND - get data"},
        ResetCase{"burst", {{"status", {{"\x01"}}}, {"burst", resetWith()}},
                  [](TapeReader& ptr) { ptr.ptr_load("PTR"); },
                  "NO PAPER TAPE DEVICE FOUND - tape load"},
        ResetCase{"die", {{"die", resetWith()}}, [](TapeReader& ptr) { ptr.kill_ptr(); }, "can't kill ptr program"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ScriptedBurst, OnlyTheFirst1024BytesOfALongerReplyAreRead)
{
    ScriptedReader tooLong({{"status", {{"\x01"}}}, {"burst", {{std::string(1500, '\x01')}}}});
    FakeMachine machine;
    ReaderSocket link({tooLong.port, 20000});
    // Asks the link directly first, to pin the cut from 1500 bytes to 1024 before ptr_load's
    // arithmetic depends on it.
    EXPECT_EQ(link.ptr_request("burst").value_or("").size(), 1024u);
    TapeReader ptr(link, machine);
    ptr.ptr_load("PTR");
    // 1024 bytes are 512 words, and 0x100 - 0x200 is -0x100: no start address fits, and the limit
    // is printed as a negative hex number.
    EXPECT_EQ(machine.lastPrompt(), "Max start address -100 Exceeded - Aborting");
}

} // namespace
