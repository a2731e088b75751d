// Every opcode in both forms: what it says, what it does, and the edge cases of the set.

#include "coreRig.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// One row of the opcode table: the machine before the instruction and what must hold after it.
// Members are filled in order, so a row that needs a late one writes {} for those before it, as
// jmp_direct does to reach jumpTo. Registers and cells left out of the expected lists are not
// compared after execution.
struct OpCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    int word;
    const char* description;
    Pairs regs = {};                // register values before
    Pairs cells = {};               // memory words before
    Pairs expectRegs = {};          // register values after
    Pairs expectCells = {};         // memory words after
    // Leaving this empty is a check too: the machine must then report no jump and still stand on
    // the instruction.
    std::optional<int> jumpTo = {}; // program counter after a taken jump
    std::map<int, std::string> labels = {};
    // The opcode 8 rows depend on this: from 10 the stored next address is 11. The row jlk_at_top
    // stands at FF instead and expects 100, so the link does not wrap to 0.
    int at = 0x10;                  // where the instruction stands
};

class Opcode : public ::testing::TestWithParam<OpCase> {};

// Takes each row through show_hint and then loadInstruction on one machine, and expects the same
// text both times. The text must use the registers as they stood before execution:
// djnz_indexed_old_value starts with REG-1 at 5, so it names and jumps to A (5 + 5) although REG-1
// ends at 4.
TEST_P(Opcode, DescribesThenExecutes)
{
    CoreRig rig;
    Machine& m = rig.machine;
    const OpCase& c = GetParam();
    for (const auto& [address, label] : c.labels)
        m.setLabel(address, label);
    for (auto [n, v] : c.regs)
        m.setRegister(n, v);
    for (auto [a, w] : c.cells)
        rig.place({w}, a);
    rig.standAt(c.at);
    m.prompt({}); // a word with no description leaves the line as it was

    // Description mode changes nothing.
    std::vector<Word> before;
    // The snapshot takes in every register, not just those the row sets, so a stray write in
    // description mode shows wherever it lands.
    for (int n = 0; n < Machine::registerCount; ++n)
        before.push_back(m.reg(n));
    EXPECT_EQ(m.show_hint(static_cast<Word>(c.word)), c.description);
    for (int n = 0; n < Machine::registerCount; ++n)
        EXPECT_EQ(m.reg(n), before[static_cast<std::size_t>(n)]) << "description changed REG-" << n;
    EXPECT_FALSE(m.jumped());

    // Emptied again so that the text checked next has to come from loadInstruction and cannot be
    // left over from the description.
    m.prompt({});
    // The word is handed over directly; the test does not place it in memory at c.at.
    const Machine::Result result = m.loadInstruction(static_cast<Word>(c.word));
    EXPECT_EQ(m.message(), c.description);
    // Only these two results are ruled out for the table; exact results are pinned down in the
    // single tests below.
    EXPECT_NE(result, Machine::Result::Break);
    EXPECT_NE(result, Machine::Result::Halt);
    for (auto [n, v] : c.expectRegs)
        EXPECT_EQ(m.reg(n), v) << "REG-" << n;
    for (auto [a, w] : c.expectCells) {
        EXPECT_EQ(m.cell(a).word, w) << "cell " << a;
        // Checked apart from the value, because storing 0 in an empty cell leaves its word
        // unchanged; st_zero_shows relies on this line.
        EXPECT_TRUE(m.cell(a).shown) << "cell " << a;
    }
    if (c.jumpTo) {
        EXPECT_TRUE(m.jumped());
        EXPECT_EQ(m.pc(), *c.jumpTo);
        EXPECT_EQ(m.currentpc(), *c.jumpTo);
        EXPECT_EQ(m.memoryLocation(), *c.jumpTo); // the underline moved off the instruction
        EXPECT_TRUE(m.pcUnderlined());
    } else {
        // Without a jump the counter stays on the instruction, so loadInstruction does not itself
        // step to the next word.
        EXPECT_FALSE(m.jumped());
        EXPECT_EQ(m.pc(), c.at);
        EXPECT_EQ(m.memoryLocation(), c.at);
    }
    EXPECT_EQ(m.ir(), c.word); // a jump does not reload the instruction register
}

// The rows reach 1A in two ways: written out in the word 501A, and as the sum 10 + A in
// st_indexed_label.
const std::map<int, std::string> loopLabel = {{0x1A, ".loop"}};

// The first hex digit is the opcode. From 5 up to F, except in C and D, a set top bit in the
// second digit picks the indexed form and leaves three bits for the register: in 6923 the 9 is 8 +
// 1, so REG-1 is tested and REG-2 + REG-3 is the target. Results keep 16 bits: 300 * 300 is 15F90
// and leaves 5F90. An indexed address keeps 8 bits: 10 + F5 is 105 and leaves 5. Shift counts are
// printed in hex, so E114 shifts by 20.
INSTANTIATE_TEST_SUITE_P(
    Table, Opcode,
    ::testing::Values(
        OpCase{"add_wraps", 0x1123, "Add REG-3 to REG-2 and store in REG-1", {{2, 0xFFFF}, {3, 1}}, {}, {{1, 0}}},
        OpCase{"add_all_registers", 0x1FED, "Add REG-D to REG-E and store in REG-F", {{14, 7}, {13, 8}}, {}, {{15, 15}}},
        OpCase{"sub_below_zero", 0x2123, "Subtract REG-3 from REG-2 and store in REG-1", {{3, 1}}, {}, {{1, 0xFFFF}}},
        OpCase{"mul_low_bits", 0x3123, "Multiply REG-3 by REG-2 and store in REG-1", {{2, 0xFFFF}, {3, 2}}, {}, {{1, 0xFFFE}}},
        OpCase{"mul_300_squared", 0x3123, "Multiply REG-3 by REG-2 and store in REG-1", {{2, 300}, {3, 300}}, {}, {{1, 0x5F90}}},
        OpCase{"sys_without_devices", 0x4123, "", {{1, 9}}, {}, {{1, 9}}},
        OpCase{"jmp_direct", 0x501A, "Jump to address 1A", {}, {}, {}, {}, 0x1A},
        OpCase{"jmp_label", 0x501A, "Jump to address 1A [.loop]", {}, {}, {}, {}, 0x1A, loopLabel},
        OpCase{"jmp_indexed_wraps", 0x5812, "Jump to address 1 (REG-1 + REG-2)", {{1, 0xFFFF}, {2, 2}}, {}, {}, {}, 1},
        OpCase{"jp_positive", 0x6120, "Jump to address 20 if REG-1 is greater than zero", {{1, 0x7FFF}}, {}, {}, {}, 0x20},
        OpCase{"jp_negative", 0x6120, "Jump to address 20 if REG-1 is greater than zero", {{1, 0x8000}}},
        OpCase{"jp_zero", 0x6120, "Jump to address 20 if REG-1 is greater than zero", {{1, 0}}},
        OpCase{"jp_indexed", 0x6923, "Jump to address 7 (REG-2 + REG-3) if REG-1 is greater than zero",
               {{1, 1}, {2, 3}, {3, 4}}, {}, {}, {}, 7},
        OpCase{"djnz_to_zero", 0x7130, "Subtract 1 from REG-1 : if not zero, Jump to address 30", {{1, 1}}, {}, {{1, 0}}},
        OpCase{"djnz_from_zero", 0x7130, "Subtract 1 from REG-1 : if not zero, Jump to address 30", {{1, 0}}, {},
               {{1, 0xFFFF}}, {}, 0x30},
        OpCase{"djnz_indexed_old_value", 0x7911, "Subtract 1 from REG-1 : if not zero, Jump to address A (REG-1 + REG-1)",
               {{1, 5}}, {}, {{1, 4}}, {}, 0x0A},
        OpCase{"jlk_link", 0x8240, "Store next address in REG-2 : Jump to address 40", {}, {}, {{2, 0x11}}, {}, 0x40},
        OpCase{"jlk_at_top", 0x8240, "Store next address in REG-2 : Jump to address 40", {}, {}, {{2, 0x100}}, {}, 0x40,
               {}, 0xFF},
        OpCase{"jlk_indexed_old_value", 0x8A23, "Store next address in REG-2 : Jump to address 33 (REG-2 + REG-3)",
               {{2, 0x30}, {3, 3}}, {}, {{2, 0x11}}, {}, 0x33},
        OpCase{"ld_direct", 0x9305, "Load REG-3 with contents of address 5", {}, {{5, 0xABCD}}, {{3, 0xABCD}}},
        OpCase{"ld_indexed", 0x9B45, "Load REG-3 with contents of address 9 (REG-4 + REG-5)", {{4, 4}, {5, 5}},
               {{9, 0x1234}}, {{3, 0x1234}}},
        OpCase{"st_direct", 0xA305, "Store REG-3 to memory location 5", {{3, 0xAB}}, {}, {}, {{5, 0x00AB}}},
        OpCase{"st_indexed_label", 0xAC12, "Store REG-4 to memory location 1A [.loop] (REG-1 + REG-2)",
               {{1, 0x10}, {2, 0x0A}, {4, 0xBEEF}}, {}, {}, {{0x1A, 0xBEEF}}, {}, loopLabel},
        OpCase{"st_zero_shows", 0xA305, "Store REG-3 to memory location 5", {}, {}, {}, {{5, 0}}},
        OpCase{"lda_direct", 0xB3FF, "Load REG-3 with FF", {}, {}, {{3, 0xFF}}},
        OpCase{"lda_indexed", 0xBB12, "Load REG-3 with address 5 (REG-1 + REG-2)", {{1, 0x10}, {2, 0xF5}}, {}, {{3, 5}}},
        OpCase{"xor", 0xC123, "Exclusive or REG-3 with REG-2 and store in REG-1", {{2, 0xF0F0}, {3, 0xFF00}}, {},
               {{1, 0x0FF0}}},
        OpCase{"and", 0xD123, "And REG-3 with REG-2 and store in REG-1", {{2, 0xF0F0}, {3, 0xFF00}}, {}, {{1, 0xF000}}},
        OpCase{"and_noop", 0xD111, "No-Op", {{1, 0x1234}}, {}, {{1, 0x1234}}},
        OpCase{"and_copy", 0xD122, "Copy REG-2 to REG-1", {{2, 0x1234}}, {}, {{1, 0x1234}}},
        OpCase{"shr_sign_fill", 0xE101, "Shift REG-1 right by 1", {{1, 0x8001}}, {}, {{1, 0xC000}}},
        OpCase{"shr_20_negative", 0xE114, "Shift REG-1 right by 14", {{1, 0x8000}}, {}, {{1, 0xFFFF}}},
        OpCase{"shr_20_positive", 0xE114, "Shift REG-1 right by 14", {{1, 0x4000}}, {}, {{1, 0}}},
        OpCase{"shr_0", 0xE100, "Shift REG-1 right by 0", {{1, 0x8000}}, {}, {{1, 0x8000}}},
        OpCase{"shr_label", 0xE103, "Shift REG-1 right by 3 [.x]", {{1, 8}}, {}, {{1, 1}}, {}, {}, {{3, ".x"}}},
        OpCase{"shr_indexed", 0xE923, "Shift REG-1 right by 2 (REG-2 + REG-3)", {{1, 8}, {2, 1}, {3, 1}}, {}, {{1, 2}}},
        OpCase{"shl_15", 0xF10F, "Shift REG-1 left by F", {{1, 1}}, {}, {{1, 0x8000}}},
        OpCase{"shl_16", 0xF110, "Shift REG-1 left by 10", {{1, 1}}, {}, {{1, 0}}},
        OpCase{"shl_255", 0xF1FF, "Shift REG-1 left by FF", {{1, 0xFFFF}}, {}, {{1, 0}}},
        OpCase{"shl_indexed", 0xF923, "Shift REG-1 left by 5 (REG-2 + REG-3)", {{1, 1}, {2, 2}, {3, 3}}, {}, {{1, 32}}}),
    [](const ::testing::TestParamInfo<OpCase>& info) { return std::string(info.param.name); });

// The word 0000 gives only the Halt result here; the text "Halt" comes from the describing calls,
// decode_ram and show_hint.
TEST(InstructionSet, HaltWordInInstructionRegisterDoesNothing)
{
    CoreRig rig;
    Machine& m = rig.machine;
    m.prompt("before");
    EXPECT_EQ(m.loadInstruction(0), Machine::Result::Halt);
    EXPECT_EQ(m.message(), "before");
}

// A word with opcode digit 0 that is not 0000 is no halt: executing it gives Continue, so a
// program goes on past it.
TEST(InstructionSet, IllegalWordIsReportedAndPassedOver)
{
    CoreRig rig;
    Machine& m = rig.machine;
    EXPECT_EQ(m.loadInstruction(0x0001), Machine::Result::Continue);
    EXPECT_EQ(m.message(), "Illegal Instruction");

    rig.place({0x0FFF}, 7);
    m.prompt({});
    // For an illegal word decode_ram returns true although no break mark was set on the cell.
    EXPECT_TRUE(m.decode_ram(7));
    EXPECT_EQ(m.message(), "Illegal Instruction");
}

TEST(InstructionSet, DescribingHaltReturnsRunStepKeyToMiddleWithoutAction)
{
    CoreRig rig;
    Machine& m = rig.machine;
    // The key is set directly and pressRun is not called, so no run starts and the move to the
    // middle can only come from decoding.
    rig.switches.run = SwitchPort::down;
    EXPECT_FALSE(m.decode_ram(0)); // an empty cell holds 0000
    EXPECT_EQ(m.message(), "Halt");
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_FALSE(m.running());
    EXPECT_EQ(m.runcount(), 0);
}

// For a legal word the return value follows the cell's break mark, and the description is written
// whether or not the mark is set.
TEST(InstructionSet, DecodeRamReturnsTheMemoryBreakMark)
{
    CoreRig rig;
    Machine& m = rig.machine;
    rig.place({0x1123}, 4);
    EXPECT_FALSE(m.decode_ram(4));
    m.setBreakMark(4, true);
    EXPECT_TRUE(m.decode_ram(4));
    EXPECT_EQ(m.message(), "Add REG-3 to REG-2 and store in REG-1");
}

// Unlike decode_ram and loadInstruction, show_hint does not tell 0FFF from 0000: it says "Halt"
// for both and moves the run key as well.
TEST(InstructionSet, ShowHintSendsEveryOpcodeZeroWordToHalt)
{
    CoreRig rig;
    rig.switches.run = SwitchPort::down;
    EXPECT_EQ(rig.machine.show_hint(0x0FFF), "Halt");
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
}

TEST(InstructionSet, ShowHintReadsRunningDuringARun)
{
    CoreRig rig;
    rig.place({0x5000}); // a jump to itself
    rig.standAt(0);
    rig.pressRun();
    // Without a live run the next line would get the ordinary description, so the test stops here
    // if the run did not start.
    ASSERT_TRUE(rig.machine.running());
    EXPECT_EQ(rig.machine.show_hint(0x1123), "Running");
}

// D111 ands REG-1 with itself and leaves 1234 in place. The break answers to the write and not to
// a change of value, so it is still reported.
TEST(InstructionSet, RegisterWriteReportsABreakEvenForNoOp)
{
    CoreRig rig;
    Machine& m = rig.machine;
    m.setRegister(1, 0x1234);
    rig.armBreak(1, 0x1234);
    EXPECT_FALSE(m.breakLampLit(1)); // arming only shows the value on the break rows
    EXPECT_EQ(m.loadInstruction(0xD111), Machine::Result::Break);
    EXPECT_TRUE(m.breakLampLit(1));
    // REG-1 still holds the armed value, yet no break comes back: the comparison belongs to
    // register writes.
    EXPECT_EQ(m.loadInstruction(0x501A), Machine::Result::Nothing); // a plain jump writes no register
}

// The devices' side of opcode 4, recording what the machine asked.
class FakeSystem : public SystemPort {
public:
    // The outcome set by the test decides what loadInstruction returns: false comes back as Break,
    // an empty optional as Nothing.
    Outcome execute(int d, int s, int t) override
    {
        executed.emplace_back(d, s, t);
        return result;
    }
    std::string describe(int d, int s, int t) const override
    {
        described.emplace_back(d, s, t);
        return text;
    }
    // Tied to the text, so clearing the text is enough to make a call without a description.
    bool describes(int, int, int) const override { return !text.empty(); }

    std::optional<bool> result = false;
    std::string text = "Device call";
    std::vector<std::tuple<int, int, int>> executed;
    // Mutable because describe is const and still has to record its arguments.
    mutable std::vector<std::tuple<int, int, int>> described;
};

// The three digits after the opcode must arrive in order as d, s and t. Here the second digit is
// passed whole, A for 4ABC, with no bit split off for an indexed form.
TEST(InstructionSet, SysHookReceivesFieldsAndMode)
{
    CoreRig rig;
    Machine& m = rig.machine;
    FakeSystem system;
    m.setSystem(&system);
    rig.place({0x4ABC}, 3);
    m.decode_ram(3);
    EXPECT_EQ(m.message(), "Device call");
    EXPECT_TRUE(system.executed.empty()) << "describing carries nothing out";
    EXPECT_EQ(m.loadInstruction(0x4ABC), Machine::Result::Break);
    // A fatal check, because the next line reads element 0.
    ASSERT_EQ(system.executed.size(), 1u);
    EXPECT_EQ(system.executed[0], std::make_tuple(0xA, 0xB, 0xC));
    // How often the machine asks for the text is left open; only the last request is compared.
    ASSERT_FALSE(system.described.empty());
    EXPECT_EQ(system.described.back(), std::make_tuple(0xA, 0xB, 0xC));

    // A call with no description leaves the line as it was.
    system.text.clear();
    system.result.reset();
    m.prompt("kept");
    EXPECT_EQ(m.loadInstruction(0x4123), Machine::Result::Nothing);
    // The call is carried out even though it has no description; only the message line is left
    // alone.
    EXPECT_EQ(system.executed.size(), 2u);
    EXPECT_EQ(m.message(), "kept");
}

// Addresses appear in upper-case hex without leading zeros, and a label follows in brackets: 26
// gives 1A, then 1A [.loop].
TEST(InstructionSet, AddressNameAddsLabels)
{
    CoreRig rig;
    Machine& m = rig.machine;
    EXPECT_EQ(m.address_name(26), "1A");
    EXPECT_EQ(m.address_name(0), "0");
    EXPECT_EQ(m.address_name(255), "FF");
    m.setLabel(26, ".loop");
    EXPECT_EQ(m.address_name(26), "1A [.loop]");
}

} // namespace
