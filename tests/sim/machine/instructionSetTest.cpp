// Every opcode in both forms: what it says, what it does, and the edge cases of the set.

#include "machineRig.h"

#include <gtest/gtest.h>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Runs machine words through the description and execution paths and compares messages, registers,
// memory and the program counter. Each table row sets up a machine, has its word described by
// show_hint, then executes the same word with decode_ir on that same machine, so a description
// with side effects would spoil the second half. The single tests after the table cover halts,
// illegal and damaged words, breakpoints, the sys hook and address names. In these, decode_ram
// describes a word in memory, while decode_ir acts on the one in the instruction register.
struct OpCase {
    const char* name;
    // Four hex digits, the first being the opcode. In the jump, memory and shift groups, adding 8
    // to the second digit selects the indexed form: 0x6923 is opcode 6 testing REG-1, with the
    // target taken from REG-2 + REG-3.
    int word;
    // Both paths must give this same text; an empty one means the message line stays as it was.
    const char* description;
    // Registers not listed are expected to start at zero: sub_below_zero leaves REG-2 out and
    // counts on 0 - 1 giving 0xFFFF.
    Pairs regs = {};                  // register values before
    Pairs cells = {};                 // memory words before
    // Registers not listed here are not compared after execution.
    Pairs expectRegs = {};            // register values after
    Pairs expectCells = {};           // memory words after
    // Left empty, the row demands that no jump happened and that the program counter still holds
    // the starting address.
    std::optional<int> jumpTo = {};   // program counter after a taken jump
    std::map<int, QString> labels = {};
    // Matters where the next address is stored: from 0x10 the link is 0x11, and from 0xFF it is
    // 0x100, not wrapped to zero.
    int at = 0x10;                    // where the instruction stands
};

class Opcode : public ::testing::TestWithParam<OpCase> {};

TEST_P(Opcode, DescribesThenExecutes)
{
    MachineRig rig;
    Machine& m = *rig.machine;
    const OpCase& c = GetParam();
    // Labels must be in place before the first description, since they become part of its text.
    m.labels = c.labels;
    for (auto [n, v] : c.regs)
        m.reg(n).set_bits(v);
    for (auto [a, w] : c.cells)
        rig.place({w}, a);
    rig.standAt(c.at);
    m.message.prompt(QString()); // a word with no description leaves the line as it was

    // Description mode changes nothing.
    std::vector<int> before;
    for (int n = 0; n < 16; ++n)
        before.push_back(m.reg(n).get_bits());
    // show_hint takes the word as hex text, while decode_ir below reads a number from the
    // register.
    EXPECT_EQ(m.show_hint(MachineRig::hex4(c.word)), QString::fromUtf8(c.description));
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(m.reg(n).get_bits(), before[n]) << "description changed REG-" << n;
    EXPECT_FALSE(m.jumped);

    // Cleared again, so the text compared below has to come from executing the word.
    m.message.prompt(QString());
    // The word goes straight into the instruction register; no fetch from memory is involved.
    m.ir->set_bits(c.word);
    const Machine::Result result = m.decode_ir();
    EXPECT_EQ(m.message.text(), QString::fromUtf8(c.description));
    // The rows set no breakpoint and contain no halt word, so neither stop may be reported.
    EXPECT_NE(result, Machine::Result::Break);
    EXPECT_NE(result, Machine::Result::Halt);
    for (auto [n, v] : c.expectRegs)
        EXPECT_EQ(m.reg(n).get_bits(), v) << "REG-" << n;
    for (auto [a, w] : c.expectCells) {
        // Cells hold text, so a stored 0xAB must appear padded as "00AB".
        EXPECT_EQ(m.memory[a]->data, MachineRig::hex4(w)) << "cell " << a;
        EXPECT_TRUE(m.memory[a]->textShown());
    }
    if (c.jumpTo) {
        EXPECT_TRUE(m.jumped);
        // The register and the two plain counters have to agree after a jump, and the underline
        // has to move from the old cell to the new one.
        EXPECT_EQ(m.pc->get_bits(), *c.jumpTo);
        EXPECT_EQ(m.currentpc, *c.jumpTo);
        EXPECT_EQ(m.memoryLocation, *c.jumpTo);
        EXPECT_TRUE(m.memory[*c.jumpTo]->underlineShown());
        EXPECT_FALSE(m.memory[c.at]->underlineShown());
    } else {
        EXPECT_FALSE(m.jumped);
        // decode_ir leaves the program counter alone when it does not jump; advancing it is not
        // part of executing the word.
        EXPECT_EQ(m.pc->get_bits(), c.at);
    }
    EXPECT_EQ(m.ir->get_bits(), c.word); // a jump does not reload the instruction register
}

// The indexed store reaches the same label, because 0x10 + 0x0A is 0x1A: the name is looked up for
// the computed address.
const std::map<int, QString> loopLabel = {{0x1A, QStringLiteral(".loop")}};

// Results keep 16 bits: 300 * 300 is 0x15F90, stored as 0x5F90. Indexed addresses keep 8 bits:
// 0x10 + 0xF5 gives 5. The test for greater than zero is signed, so 0x8000 does not jump. Indexed
// forms read their registers before writing: djnz with REG-1 = 5 goes to 5 + 5 = A, not 4 + 4, and
// jlk goes to 0x30 + 3 before REG-2 receives the link. Shift counts are shown in hex, so 14 means
// 20 places; past the width, a right shift leaves copies of the sign and a left shift leaves zero.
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
        OpCase{"shr_label", 0xE103, "Shift REG-1 right by 3 [.x]", {{1, 8}}, {}, {{1, 1}}, {}, {},
               {{3, QStringLiteral(".x")}}},
        OpCase{"shr_indexed", 0xE923, "Shift REG-1 right by 2 (REG-2 + REG-3)", {{1, 8}, {2, 1}, {3, 1}}, {}, {{1, 2}}},
        OpCase{"shl_15", 0xF10F, "Shift REG-1 left by F", {{1, 1}}, {}, {{1, 0x8000}}},
        OpCase{"shl_16", 0xF110, "Shift REG-1 left by 10", {{1, 1}}, {}, {{1, 0}}},
        OpCase{"shl_255", 0xF1FF, "Shift REG-1 left by FF", {{1, 0xFFFF}}, {}, {{1, 0}}},
        OpCase{"shl_indexed", 0xF923, "Shift REG-1 left by 5 (REG-2 + REG-3)", {{1, 1}, {2, 2}, {3, 3}}, {}, {{1, 32}}}),
    [](const ::testing::TestParamInfo<OpCase>& info) { return std::string(info.param.name); });

TEST(InstructionSet, HaltWordInInstructionRegisterDoesNothing)
{
    MachineRig rig;
    Machine& m = *rig.machine;
    // A known text shows that executing a halt writes no message, unlike describing one.
    m.message.prompt(QStringLiteral("before"));
    m.ir->set_bits(0);
    EXPECT_EQ(m.decode_ir(), Machine::Result::Halt);
    EXPECT_EQ(m.message.text(), QStringLiteral("before"));
}

TEST(InstructionSet, IllegalWordIsReportedAndPassedOver)
{
    MachineRig rig;
    Machine& m = *rig.machine;
    // Opcode digit 0 with anything else behind it is not a halt when executed: the result is
    // Continue, so a run goes on.
    m.ir->set_bits(0x0001);
    EXPECT_EQ(m.decode_ir(), Machine::Result::Continue);
    EXPECT_EQ(m.message.text(), QStringLiteral("Illegal Instruction"));

    rig.place({0x0FFF}, 7);
    m.message.prompt(QString());
    // Describing an illegal word returns true although the cell carries no break mark.
    EXPECT_TRUE(m.decode_ram(7));
    EXPECT_EQ(m.message.text(), QStringLiteral("Illegal Instruction"));
}

TEST(InstructionSet, DescribingHaltReturnsRunStepKeyToMiddleWithoutAction)
{
    MachineRig rig;
    Machine& m = *rig.machine;
    // Starts the switch away from the middle, so that its return can be seen.
    rig.switches.run = SwitchPort::down;
    EXPECT_FALSE(m.decode_ram(0)); // an empty cell holds 0000
    EXPECT_EQ(m.message.text(), QStringLiteral("Halt"));
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    // Moving the switch back must not count as a key press: no run starts and no step is counted.
    EXPECT_FALSE(m.running);
    EXPECT_EQ(m.runcount, 0);
}

TEST(InstructionSet, DecodeRamReturnsTheMemoryBreakMark)
{
    MachineRig rig;
    Machine& m = *rig.machine;
    rig.place({0x1123}, 4);
    // The same cell is described twice, so the mark alone accounts for the changed return value.
    EXPECT_FALSE(m.decode_ram(4));
    m.memory[4]->breakset = true;
    EXPECT_TRUE(m.decode_ram(4));
    EXPECT_EQ(m.message.text(), QStringLiteral("Add REG-3 to REG-2 and store in REG-1"));
}

TEST(InstructionSet, ShowHintSendsEveryOpcodeZeroWordToHalt)
{
    MachineRig rig;
    // The opcode digit decides here; decode_ram calls the same word illegal.
    EXPECT_EQ(rig.machine->show_hint(QStringLiteral("0FFF")), QStringLiteral("Halt"));
}

TEST(InstructionSet, ShowHintReadsRunningDuringARun)
{
    MachineRig rig;
    // Setting the flag is enough, no run is needed, and the word is then not described at all.
    rig.machine->running = true;
    EXPECT_EQ(rig.machine->show_hint(QStringLiteral("1123")), QStringLiteral("Running"));
}

TEST(InstructionSet, RegisterWriteReportsABreakEvenForNoOp)
{
    MachineRig rig;
    Machine& m = *rig.machine;
    m.reg(1).set_bits(0x1234);
    m.reg(1).set_break(0x1234);
    // REG-1 and REG-1 into REG-1 changes nothing, yet it is still a write, and the value written
    // equals the break value 0x1234.
    m.ir->set_bits(0xD111);
    EXPECT_EQ(m.decode_ir(), Machine::Result::Break);
    EXPECT_TRUE(m.reg(1).breakLampShown());
    m.ir->set_bits(0x501A); // a plain jump writes no register
    // REG-1 still holds its break value, but without a write no break is reported.
    EXPECT_EQ(m.decode_ir(), Machine::Result::Nothing);
}

TEST(InstructionSet, SysHookReceivesFieldsAndMode)
{
    MachineRig rig;
    Machine& m = *rig.machine;
    std::vector<std::tuple<int, int, int, bool>> calls;
    // The last argument is true for a description and false for execution. Returning false here
    // makes decode_ir report Break.
    m.sys = [&](int a, int b, int c, bool hint) -> std::optional<bool> {
        calls.emplace_back(a, b, c, hint);
        return false;
    };
    rig.place({0x4ABC}, 3);
    m.decode_ram(3);
    m.ir->set_bits(0x4ABC);
    EXPECT_EQ(m.decode_ir(), Machine::Result::Break);
    ASSERT_EQ(calls.size(), 2u);
    // The three digits after the opcode arrive whole: A stays 10 and is not split into an indexed
    // bit and a register.
    EXPECT_EQ(calls[0], std::make_tuple(0xA, 0xB, 0xC, true));
    EXPECT_EQ(calls[1], std::make_tuple(0xA, 0xB, 0xC, false));
}

TEST(InstructionSet, AddressNameAddsLabels)
{
    MachineRig rig;
    Machine& m = *rig.machine;
    // Addresses are written in upper case hex without leading zeros, so 26 becomes 1A and 0 a
    // single digit.
    EXPECT_EQ(m.address_name(26), QStringLiteral("1A"));
    EXPECT_EQ(m.address_name(0), QStringLiteral("0"));
    EXPECT_EQ(m.address_name(255), QStringLiteral("FF"));
    m.labels[26] = QStringLiteral(".loop");
    EXPECT_EQ(m.address_name(26), QStringLiteral("1A [.loop]"));
}

TEST(InstructionSet, DamagedCellReadsAsZeroAndStopsAsIllegal)
{
    MachineRig rig;
    Machine& m = *rig.machine;
    // G is no hex digit, so the cell has no valid value. It reads as zero, yet its description
    // must differ from the Halt of a real 0000.
    m.memory[5]->set_data(QStringLiteral("12G4"));
    EXPECT_TRUE(m.decode_ram(5));
    EXPECT_EQ(m.message.text(), QStringLiteral("Illegal Instruction"));
    // A value other than zero beforehand proves that the load really wrote the 0.
    m.reg(3).set_bits(77);
    m.ir->set_bits(0x9305);
    m.decode_ir();
    EXPECT_EQ(m.reg(3).get_bits(), 0);
    // Text handed to show_hint directly gets the same answer as a damaged cell.
    EXPECT_EQ(m.show_hint(QStringLiteral("12G4")), QStringLiteral("Illegal Instruction"));
}

} // namespace
