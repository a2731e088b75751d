// The machine core against the small reference interpreter on generated programs: random words
// in memory and registers, run with RUN down for a bounded number of ticks.

#include "coreRig.h"
#include "referenceMachine.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <random>
#include <sstream>

namespace {

// Each program runs once on the reference and twice on the core, tick by tick and in runs. Its
// seed is firstSeed plus its index, so a failing program can be generated again by itself.
constexpr int programCount = 3000;
// Generated programs may loop for ever, so this bounds a run. One cut off here has stop still at
// none, which ending() turns into running.
constexpr int tickLimit = 200;
constexpr std::uint32_t firstSeed = 20240611;

// The shared terms in which both machines' endings are compared. No ReferenceMachine::Stop value
// maps to other, so a core run that ends in other always shows up as a difference.
enum class Ending { running, halted, illegal, other };

const char* name(Ending ending)
{
    switch (ending) {
    case Ending::running:
        return "still running";
    case Ending::halted:
        return "halted";
    case Ending::illegal:
        return "stopped before an illegal word";
    case Ending::other:
        break;
    }
    return "stopped otherwise";
}

Ending ending(ReferenceMachine::Stop stop)
{
    switch (stop) {
    case ReferenceMachine::Stop::none:
        return Ending::running;
    case ReferenceMachine::Stop::halted:
        return Ending::halted;
    case ReferenceMachine::Stop::illegal:
        return Ending::illegal;
    }
    return Ending::other;
}

// A program's starting point: every register and memory word, and where the counter stands.
struct Start {
    std::array<std::uint16_t, 16> registers{};
    std::array<std::uint16_t, 256> memory{};
    int pc = 0;
};

// Mostly instructions, some halts and illegal words to end runs, never the devices' opcode.
// Half the registers hold small values so that loops, shifts and indexed addresses near the
// bottom of memory come up often. Plain modulo rather than the library's distributions, so
// the programs are the same with every standard library.
Start generate(std::uint32_t seed)
{
    std::mt19937 random(seed);
    Start start;
    for (auto& value : start.registers)
        value = static_cast<std::uint16_t>(random() % 2 ? random() % 32 : random() & 0xFFFF);
    static constexpr int opcodes[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (auto& word : start.memory) {
        // Rolls 0 to 2 give a halt, 3 to 5 an illegal word from 0001 to 0FFF, and the remaining 94
        // in 100 an instruction. That averages about fifteen stopping words in 256 cells.
        const unsigned roll = random() % 100;
        if (roll < 3)
            word = 0x0000;
        else if (roll < 6)
            word = static_cast<std::uint16_t>(1 + random() % 0x0FFF);
        else
            word = static_cast<std::uint16_t>(opcodes[random() % std::size(opcodes)] << 12 | (random() & 0x0FFF));
    }
    // The start may fall on a halt, which ends the run at the first tick, or on an illegal word,
    // which the reference passes over and counts as an instruction.
    start.pc = static_cast<int>(random() % 256);
    return start;
}

// The braced return in runReference fills these fields by position, so their order must match it.
struct Outcome {
    std::array<std::uint16_t, 16> registers{};
    std::array<std::uint16_t, 256> memory{};
    int pc = 0;
    int ir = 0;
    long long instructions = 0, jumps = 0;
    Ending end = Ending::other;
};

// Runs one program on the reference. The bits in executed are added to and never cleared here, so
// one set gathers the coverage of all programs.
Outcome runReference(const Start& start, std::bitset<32>& executed)
{
    ReferenceMachine machine;
    machine.reg = start.registers;
    machine.mem = start.memory;
    // This must follow the copy of memory, because standAt latches the word at the start address.
    // Done earlier it would latch 0000 and the run would halt at once.
    machine.standAt(start.pc);
    int ticks = 0;
    // The word is noted before tick() because tick() replaces ir with the next one. 7911 has bit
    // 11 set and marks bit 7 + 16 = 23, while 7130 marks bit 7.
    do {
        // Which kinds of word this tick executes, for the coverage check: opcode, and 16 more
        // for the indexed form.
        if (machine.ir != 0)
            executed.set(static_cast<std::size_t>((machine.ir >> 12) + ((machine.ir >> 11) & 1) * 16));
        // Counted before the tick, so the 200th tick still runs. As tick() is evaluated before the
        // limit, a run that ends exactly there keeps its ending.
        ++ticks;
    } while (machine.tick() && ticks < tickLimit);
    return {machine.reg, machine.mem, machine.pc, machine.ir, machine.instructions, machine.jumps,
            ending(machine.stop)};
}

// `backAndForth`: the run is then stepped back over instruction by instruction to its start
// and stepped forward again as far, and the outcome is the machine's after that.
Outcome runCore(const Start& start, Pace pace, bool backAndForth = false)
{
    FakeHost host;
    FakeSwitches switches;
    Machine machine(host, {}); // nothing here reads the working folder
    machine.setSwitches(&switches);
    switches.onRun = [&machine] { machine.stub("RUN"); };
    for (int n = 0; n < Machine::registerCount; ++n)
        machine.setRegister(n, start.registers[static_cast<std::size_t>(n)]);
    for (int a = 0; a < Machine::memorySize; ++a)
        machine.storeWord(a, start.memory[static_cast<std::size_t>(a)]);
    machine.movePc(start.pc);
    machine.history().enable(backAndForth);

    switches.pressRun(); // runs the first tick
    const RunOn on = runOn(machine, tickLimit, pace);
    for (const long long ran : on.runs)
        EXPECT_GE(ran, 1);
    EXPECT_LE(on.ticks, tickLimit);

    Outcome out;
    if (machine.running())
        out.end = Ending::running;
    else if (machine.message() == "Halt")
        out.end = Ending::halted;
    else if (machine.message() == "Illegal Instruction")
        out.end = Ending::illegal;
    if (backAndForth) {
        machine.stopRun();
        const std::size_t steps = machine.history().size();
        for (std::size_t i = 0; i < steps; ++i)
            EXPECT_TRUE(machine.stepBack());
        EXPECT_FALSE(machine.stepBack());
        for (std::size_t i = 0; i < steps; ++i)
            machine.stub("STEP");
    }
    for (int n = 0; n < Machine::registerCount; ++n)
        out.registers[static_cast<std::size_t>(n)] = machine.reg(n);
    for (int a = 0; a < Machine::memorySize; ++a)
        out.memory[static_cast<std::size_t>(a)] = machine.cell(a).word;
    out.pc = machine.pc();
    out.ir = machine.ir();
    out.instructions = machine.runcount();
    out.jumps = machine.jumpcount();
    return out;
}

// What differs, one item a line; empty when nothing does.
std::string differences(const Outcome& core, const Outcome& expected)
{
    std::ostringstream out;
    for (std::size_t n = 0; n < core.registers.size(); ++n)
        if (core.registers[n] != expected.registers[n])
            out << "REG-" << hexNumber(static_cast<unsigned>(n)) << ": " << hex4(core.registers[n]) << ", expected "
                << hex4(expected.registers[n]) << '\n';
    for (std::size_t a = 0; a < core.memory.size(); ++a)
        if (core.memory[a] != expected.memory[a])
            out << "cell " << hexNumber(static_cast<unsigned>(a)) << ": " << hex4(core.memory[a]) << ", expected "
                << hex4(expected.memory[a]) << '\n';
    if (core.pc != expected.pc)
        out << "PC: " << hexNumber(static_cast<unsigned>(core.pc)) << ", expected "
            << hexNumber(static_cast<unsigned>(expected.pc)) << '\n';
    if (core.ir != expected.ir)
        out << "IR: " << hex4(static_cast<Word>(core.ir)) << ", expected " << hex4(static_cast<Word>(expected.ir))
            << '\n';
    if (core.instructions != expected.instructions)
        out << "instructions: " << core.instructions << ", expected " << expected.instructions << '\n';
    if (core.jumps != expected.jumps)
        out << "jumps: " << core.jumps << ", expected " << expected.jumps << '\n';
    if (core.end != expected.end)
        out << "run " << name(core.end) << ", expected " << name(expected.end) << '\n';
    return out.str();
}

std::string listing(const Start& start)
{
    std::ostringstream out;
    out << "start at " << hexNumber(static_cast<unsigned>(start.pc)) << "\nregisters:";
    for (const auto value : start.registers)
        out << ' ' << hex4(value);
    // Sixteen cells a row. The newline comes before a row's address, which also closes the
    // register line above.
    for (std::size_t a = 0; a < start.memory.size(); ++a)
        out << (a % 16 == 0 ? "\n" + hex4(static_cast<Word>(a)) + ':' : std::string()) << ' ' << hex4(start.memory[a]);
    return out.str();
}

TEST(ReferenceMachine, GeneratedProgramsRunAlike)
{
    std::bitset<32> executed;
    int endings[4] = {};
    for (int i = 0; i < programCount; ++i) {
        const Start start = generate(firstSeed + static_cast<std::uint32_t>(i));
        const Outcome expected = runReference(start, executed);
        // Both paces are held to the same expected outcome, so they are checked against each other
        // as well.
        for (const Pace pace : {Pace::tickByTick, Pace::inRuns}) {
            const Outcome core = runCore(start, pace);
            // The first difference ends the test, and the listing is built only on failure, so
            // passing programs don't pay for it.
            ASSERT_EQ(differences(core, expected), "")
                << (pace == Pace::inRuns ? "in runs of ticks: " : "") << "program " << i << " (seed " << firstSeed + i
                << ")\n"
                << listing(start);
        }
        // Counted from the reference, once a program whatever the number of paces.
        ++endings[static_cast<int>(expected.end)];
    }

    // The programs are worth something only if they reach every ending and every kind of word.
    EXPECT_GT(endings[static_cast<int>(Ending::running)], 0);
    EXPECT_GT(endings[static_cast<int>(Ending::halted)], 0);
    EXPECT_GT(endings[static_cast<int>(Ending::illegal)], 0);
    // Opcode 0 is executed only when a program starts on an illegal word, since one met later
    // stops the run before it. About 3 programs in 100 start so, half of them with bit 11 clear.
    for (int op = 0; op < 16; ++op) {
        if (op == 4)
            continue;
        EXPECT_TRUE(executed[static_cast<std::size_t>(op)]) << "opcode " << op << " never ran";
        // Only these opcodes have an indexed form. In the arithmetic and logic words bit 11 is
        // part of the target register's number.
        const bool takesAddress = (op >= 5 && op <= 11) || op >= 14;
        if (takesAddress) {
            EXPECT_TRUE(executed[static_cast<std::size_t>(op + 16)]) << "opcode " << op << "'s indexed form never ran";
        }
    }
}

// Every run stepped back to its start and stepped forward again gives back the reference's
// outcome: the steps replayed are the steps of the first pass.
TEST(ReferenceMachine, StepsBackAndForwardAgainToTheSameOutcome)
{
    std::bitset<32> executed;
    for (int i = 0; i < programCount / 10; ++i) {
        const Start start = generate(firstSeed + static_cast<std::uint32_t>(i));
        const Outcome expected = runReference(start, executed);
        ASSERT_EQ(differences(runCore(start, Pace::tickByTick, true), expected), "")
            << "program " << i << " (seed " << firstSeed + i << ")\n"
            << listing(start);
    }
}

// The reference itself, on the cases the table spells out, so that agreement with it means
// something.
TEST(ReferenceMachine, FollowsTheTableOnItsEdges)
{
    struct Case {
        const char* name;
        std::uint16_t word;
        // Unused places are padded with register 0 set to 0. Pairs are applied in order, so
        // padding after a value for register 0 would wipe it out.
        std::array<std::pair<int, std::uint16_t>, 3> regs;
        int pc;
        int reg;               // the register to read after
        std::uint16_t expected;
        int pcAfter;
    };
    // In 7911 the address is taken before the decrement: 5 + 5 = 0A, then REG-1 becomes 4. The
    // link at FF is 100, not wrapped. E114 shifts by 14 hex, held to 15, so 8000 fills to FFFF.
    // FFFF times FFFF is FFFE0001, of which 0001 stays. BB12 adds 10 and F5 to 105 and keeps 05.
    const Case cases[] = {
        {"djnz_from_zero", 0x7130, {{{1, 0}, {0, 0}, {0, 0}}}, 0x10, 1, 0xFFFF, 0x30},
        {"djnz_indexed_old_value", 0x7911, {{{1, 5}, {0, 0}, {0, 0}}}, 0x10, 1, 4, 0x0A},
        {"jlk_at_top", 0x8240, {{{2, 0}, {0, 0}, {0, 0}}}, 0xFF, 2, 0x100, 0x40},
        {"jp_negative", 0x6120, {{{1, 0x8000}, {0, 0}, {0, 0}}}, 0x10, 1, 0x8000, 0x11},
        {"shr_sign_fill", 0xE101, {{{1, 0x8001}, {0, 0}, {0, 0}}}, 0x10, 1, 0xC000, 0x11},
        {"shr_past_15", 0xE114, {{{1, 0x8000}, {0, 0}, {0, 0}}}, 0x10, 1, 0xFFFF, 0x11},
        {"shl_16", 0xF110, {{{1, 1}, {0, 0}, {0, 0}}}, 0x10, 1, 0, 0x11},
        {"mul_low_bits", 0x3123, {{{2, 0xFFFF}, {3, 0xFFFF}, {0, 0}}}, 0x10, 1, 1, 0x11},
        {"lda_indexed_wraps", 0xBB12, {{{1, 0x10}, {2, 0xF5}, {0, 0}}}, 0x10, 3, 5, 0x11},
        {"top_of_memory_stays", 0x1000, {{{0, 0}, {0, 0}, {0, 0}}}, 0xFF, 0, 0, 0xFF},
    };
    for (const Case& c : cases) {
        ReferenceMachine machine;
        machine.mem.fill(0xD000); // harmless words to fetch after
        machine.mem[static_cast<std::size_t>(c.pc)] = c.word;
        for (auto [n, v] : c.regs)
            machine.reg[static_cast<std::size_t>(n)] = v;
        machine.standAt(c.pc);
        EXPECT_TRUE(machine.tick()) << c.name;
        EXPECT_EQ(machine.reg[static_cast<std::size_t>(c.reg)], c.expected) << c.name;
        EXPECT_EQ(machine.pc, c.pcAfter) << c.name;
        EXPECT_EQ(machine.instructions, 1) << c.name;
    }
}

} // namespace
