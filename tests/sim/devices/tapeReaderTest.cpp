// The reader's requests and how their replies are read: numbers from their bytes, the burst
// load stored or refused whole, and each failure's own message, against a scripted link.

#include "fakeMachine.h"
#include "recordingViews.h"

#include "coreRig.h"
#include "core/coreAccess.h"
#include "devices/tapeReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A running reader whose burst is `burst`, and the PTR key pressed with the ADDRESS row at
// `address`.
struct BurstRig {
    // The whole load happens inside the constructor, so a test only inspects what is left behind.
    // Cell 80 holds a marker away from the burst: it survives a plain load or a refusal and
    // disappears if memory is cleared.
    BurstRig(const std::string& burst, int address)
    {
        machine.address = address;
        machine.cells[0x80] = 0x0042;
        // A status byte of 1 means the reader is running, which is the condition for the burst to
        // be requested.
        link.replies = {{"status", "\x01"}, {"burst", burst}};
        ptr.ptr_load("PTR");
    }
    FakeMachine machine;
    ScriptedLink link;
    std::vector<int> pauses;
    // The pause is recorded instead of slept, so tests take no real time. `pauses` is declared
    // above the reader, so it exists before the reader can use it.
    TapeReader ptr{link, machine, [this](int ms) { pauses.push_back(ms); }};
};

TEST(TapeReaderRules, ABurstStoresEveryWordFromTheAddressRowAndNothingElse)
{
    BurstRig rig(std::string("\x12\x34\x56\x78", 4), 0x10);
    EXPECT_EQ(rig.link.requests, (std::vector<std::string>{"status", "burst"}));
    // Two bytes make one word, high byte first: 12 34 becomes 0x1234 in the starting cell, and the
    // next pair goes to the cell after it.
    EXPECT_EQ(rig.machine.cells[0x10], 0x1234);
    EXPECT_EQ(rig.machine.cells[0x11], 0x5678);
    EXPECT_EQ(rig.machine.cells[0x80], 0x0042);
    EXPECT_EQ(rig.machine.memoryClears + rig.machine.registerClears, 0);
    // Even a load that clears nothing starts a new history, because stepping back over it would
    // restore cells from before the tape.
    EXPECT_EQ(rig.machine.historyStarts, 1);
    EXPECT_TRUE(rig.machine.prompts.empty());
}

// A program stores into cell 40, then a tape puts 1111 there: stepping back must not take the
// tape's word away again.
TEST(TapeReaderRules, ABurstAnywhereStartsANewHistory)
{
    CoreRig core;
    core.machine.history().enable(true);
    core.place({0xB105, 0xA140}); // lda REG-1,5 ; st REG-1 -> 40
    core.zero();
    core.step();
    core.step();
    ASSERT_EQ(core.machine.cell(0x40).word, 5);
    // Proves that there were two steps to go back over, so the refusal below comes from the load
    // and not from an empty history.
    ASSERT_EQ(core.machine.history().size(), 2u);

    // The real machine is used here through its access object, because the fake one only counts
    // history starts and cannot show what a step back would do.
    CoreAccess access(core.machine);
    ScriptedLink link({{"status", "\x01"}, {"burst", std::string("\x11\x11", 2)}});
    core.switches.address = 0x40;
    TapeReader(link, access, [](int) {}).ptr_load("PTR");
    ASSERT_EQ(core.machine.cell(0x40).word, 0x1111);

    EXPECT_FALSE(core.machine.stepBack());
    EXPECT_EQ(core.machine.cell(0x40).word, 0x1111);
    // The register keeps what the program loaded, so the refused step back changed neither memory
    // nor registers.
    EXPECT_EQ(core.machine.reg(1), 5);
}

// Address 0 is the one start that clears. Memory has to be cleared before the words are stored, or
// the new cell 0 would be wiped along with the marker in cell 80.
TEST(TapeReaderRules, ABurstFromZeroClearsMemoryFirstAndTheRegistersAfter)
{
    BurstRig rig(std::string("\x90\x01", 2), 0);
    EXPECT_EQ(rig.machine.cells[0], 0x9001);
    EXPECT_EQ(rig.machine.cells[0x80], std::nullopt);
    EXPECT_EQ(rig.machine.memoryClears, 1);
    EXPECT_EQ(rig.machine.registerClears, 1);
}

struct RefusedCase {
    const char* name;
    std::string burst;
    int address;
    const char* message;
};

class RefusedBursts : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedBursts, AreRefusedWholeWithTheirMessage)
{
    BurstRig rig(GetParam().burst, GetParam().address);
    // Comparing the whole list means exactly one message, with no second complaint about the same
    // burst.
    EXPECT_EQ(rig.machine.prompts, std::vector<std::string>{GetParam().message});
    EXPECT_EQ(rig.machine.cells[0x80], 0x0042);
    // The empty burst is aimed at address 0, where a good load clears memory. Zero clears
    // therefore show that the length is checked before anything is touched.
    EXPECT_EQ(rig.machine.memoryClears + rig.machine.registerClears, 0);
}

// 40 bytes are 20 words. From F0 they would end past the last cell, FF, and the highest start that
// fits is 100 - 14 = EC in hex, the figure in the message.
INSTANTIATE_TEST_SUITE_P(
    Reader, RefusedBursts,
    ::testing::Values(RefusedCase{"empty", "", 0, "PTR sent no bytes - Aborting"},
                      RefusedCase{"odd", "\x01\x02\x03", 0x10, "PTR sent ODD number of bytes - Aborting"},
                      RefusedCase{"pastTheLastCell", std::string(40, '\x01'), 0xF0,
                                  "Max start address EC Exceeded - Aborting"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TapeReaderRules, AReaderThatIsNotRunningIsNotAskedForItsTape)
{
    FakeMachine machine;
    ScriptedLink idle({{"status", "\x02"}, {"burst", "\x12\x34"}});
    TapeReader ptr(idle, machine);
    ptr.ptr_load("PTR");
    // The burst is scripted and would have been delivered, so its absence from the requests shows
    // that the status alone stopped the load. It stops quietly, without a prompt.
    EXPECT_EQ(idle.requests, std::vector<std::string>{"status"});
    EXPECT_EQ(machine.memoryClears, 0);
    EXPECT_TRUE(machine.prompts.empty());
}

TEST(TapeReaderRules, WithNoReaderEveryRequestSaysWhichItWas)
{
    FakeMachine machine;
    ScriptedLink link;
    link.unplugged = true;
    std::vector<int> pauses;
    TapeReader ptr(link, machine, [&](int ms) { pauses.push_back(ms); });
    // A failed request returns an empty optional, not 0, so callers can tell it from a reader that
    // answered with zero.
    EXPECT_EQ(ptr.get_ptr_status(), std::nullopt);
    ptr.request_ptr_data();
    EXPECT_EQ(ptr.get_ptr_data(), std::nullopt);
    ptr.kill_ptr();
    EXPECT_EQ(machine.prompts, (std::vector<std::string>{"NO PAPER TAPE DEVICE FOUND - get status",
                                                         "NO PAPER TAPE DEVICE FOUND - request data",
                                                         "NO PAPER TAPE DEVICE FOUND - get data",
                                                         "can't kill ptr program"}));
    EXPECT_TRUE(pauses.empty()) << "the simulator closes at once";
    // With the link back, the same call waits 500 ms after its request, which shows that the pause
    // depends on the request getting through.
    link.unplugged = false;
    ptr.kill_ptr();
    EXPECT_EQ(pauses, std::vector<int>{500});
}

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

// Leading zero bits do not count, and of what remains at most 16 bits are kept, from the top. 01
// 02 03 has 17 significant bits, so the last one is dropped and 0x8101 is left. 00 00 01 02 has
// only nine and stays whole. The lengths are given explicitly because a zero byte would otherwise
// end the string.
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

// The value is 256 cells minus the word count: 256 - 20 = 236, or EC, and 256 - 300 = -44, written
// as a sign and 2C, not as a two's complement word. Tests are named by the count because a minus
// sign is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Reader, MaxStarts,
                         ::testing::Values(StartCase{20, "EC"}, StartCase{300, "-2C"}, StartCase{256, "0"},
                                           StartCase{255, "1"}, StartCase{512, "-100"}),
                         [](const auto& info) { return "words" + std::to_string(info.param.words); });

} // namespace
