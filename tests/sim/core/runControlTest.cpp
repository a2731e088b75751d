// STEP and RUN over small programs, the stops, breaks, counters and the two resets.

#include "coreRig.h"

#include <gtest/gtest.h>

namespace {

// lda R1,5 ; lda R2,3 ; add R3=R1+R2 ; halt
const std::initializer_list<int> addProgram = {0xB105, 0xB203, 0x1312, 0x0000};

// Fixture for the tests that drive the machine by its keys. Each test gets a new rig, so counters,
// breaks and key positions do not carry over from one test to the next. The usual order is to
// place the words, stand at an address, then step or run.
class RunControl : public ::testing::Test {
protected:
    CoreRig rig;
    // Bound to the machine inside rig, so it has to be declared after rig: members are initialised
    // in the order they are declared.
    Machine& m = rig.machine;

    // Checks that the machine is at rest at an address: program counter, memory location and
    // underline agree, and the instruction register holds that cell's word. The last check fails
    // if a word was keyed in by hand or the cell was rewritten after the fetch, so use it only
    // after a step, a stop or standAt.
    void expectStandingAt(int address)
    {
        EXPECT_EQ(m.pc(), address);
        EXPECT_EQ(m.memoryLocation(), address);
        EXPECT_EQ(m.currentpc(), address);
        EXPECT_TRUE(m.pcUnderlined());
        EXPECT_EQ(m.ir(), m.cell(address).word);
    }
};

// STEP carries out the word already fetched, then fetches and describes the one after it. That is
// why the message after the first step speaks of REG-2 while REG-1 is the register that has just
// changed.
TEST_F(RunControl, StepExecutesAdvancesFetchesAndDescribes)
{
    rig.place(addProgram);
    rig.standAt(0);
    rig.step();
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(m.reg(1), 5);
    expectStandingAt(1);
    EXPECT_EQ(m.message(), "Load REG-2 with 3");
    EXPECT_EQ(m.runcount(), 1);
    EXPECT_EQ(m.operTitle(), "Instructions:1 Jumps:0");
    EXPECT_EQ(rig.host.clockChecks, 0); // the clock runs only with RUN

    rig.step();
    rig.step();
    EXPECT_EQ(m.reg(3), 8);
    expectStandingAt(3);
    EXPECT_EQ(m.message(), "Halt");
    rig.step(); // 0000 in the instruction register: nothing at all
    expectStandingAt(3);
    // Four steps were made but three are counted, since the one on 0000 adds nothing.
    EXPECT_EQ(m.runcount(), 3);
}

// Cell 0 holds B105 but the instruction register is overwritten with 1223. REG-2 goes 0+1=1 when
// the word is keyed in and 1+1=2 at the STEP; REG-1 staying 0 shows that cell 0 was not the word
// executed.
TEST_F(RunControl, StepExecutesTheInstructionRegisterNotThePcCell)
{
    rig.place({0xB105});
    rig.standAt(0);
    m.setRegister(3, 1);
    m.loadInstruction(0x1223); // REG-2 += REG-3, at once and again at each STEP
    ASSERT_EQ(m.reg(2), 1);
    rig.step();
    EXPECT_EQ(m.reg(2), 2);
    EXPECT_EQ(m.reg(1), 0);
}

TEST_F(RunControl, OtherStubLabelsDoNothing)
{
    rig.place(addProgram);
    rig.standAt(0);
    m.stub("SLOW");
    m.stub("3");
    EXPECT_FALSE(m.running());
    EXPECT_EQ(m.runcount(), 0);
    EXPECT_EQ(m.reg(1), 0);
}

// The run executes three words, 5+3=8, and comes to rest on the 0000 in cell 3 without counting
// it.
TEST_F(RunControl, RunGoesToHaltWithKeyBackInMiddle)
{
    rig.place(addProgram);
    rig.standAt(0);
    rig.runToStop();
    EXPECT_FALSE(m.running());
    EXPECT_EQ(m.reg(3), 8);
    expectStandingAt(3);
    EXPECT_EQ(m.message(), "Halt");
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(m.runcount(), 3);
    // One clock check for each instruction the run executed, where stepping the same program makes
    // none.
    EXPECT_EQ(rig.host.clockChecks, 3);
    EXPECT_EQ(m.operTitle(), "Instructions:3 Jumps:0");
    EXPECT_FALSE(rig.host.pendingTick);
}

// The 0000 that ends a run stops it through its description, not by executing: the system
// timer goes on, and the next run reads on from where it stands.
TEST_F(RunControl, HaltAtTheEndOfARunLeavesTheTimerGoing)
{
    rig.place(addProgram);
    rig.standAt(0);
    rig.host.timerRunning = true;
    rig.runToStop();
    ASSERT_EQ(m.message(), "Halt");
    EXPECT_EQ(rig.host.timerRunning, true);
}

// The two jumps lead to each other, so this run can end only through the key.
TEST_F(RunControl, MessageLineReadsRunningDuringARun)
{
    rig.place({0x501A}); // a loop through 1A and back
    rig.place({0x5000}, 0x1A);
    rig.standAt(0);
    rig.pressRun();
    EXPECT_TRUE(m.running());
    EXPECT_EQ(m.message(), "Running");
    rig.pressRun(); // already down: nothing changes
    // The count is still 1, from the tick that the first press ran; a second press must not run
    // another.
    EXPECT_EQ(m.runcount(), 1);
    rig.switches.run = SwitchPort::middle;
    EXPECT_FALSE(m.tick());
    EXPECT_FALSE(m.running());
    // Neither word of the loop is 0000, so a run ended by the key reads "Halt" as well.
    EXPECT_EQ(m.message(), "Halt");
}

// Here 0000 is in the instruction register before the run starts, so the first tick executes it.
// Unlike a run that arrives at 0000, this stops the system timer, and the message line keeps its
// old text because nothing new is fetched or described.
TEST_F(RunControl, RunWithHaltInInstructionRegisterStopsAtFirstTick)
{
    rig.place({0x0000, 0xB105});
    rig.standAt(0);
    m.prompt("kept");
    rig.host.timerRunning = true;
    rig.switches.run = SwitchPort::down; // as if held down, without firing
    m.stub("RUN");
    EXPECT_FALSE(m.running());
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(rig.host.timerRunning, false);
    EXPECT_EQ(m.message(), "kept");
    EXPECT_FALSE(rig.host.pendingTick);
    expectStandingAt(0);
}

// The delay is chosen anew at each tick from the BRK/SLOW key, so moving the key during a run
// takes effect with the next tick scheduled.
TEST_F(RunControl, TicksAreScheduledAtFullAndSlowSpeed)
{
    rig.place({0x5000}); // jmp 0: loops for ever
    rig.standAt(0);
    rig.pressRun();
    EXPECT_EQ(rig.host.pendingTick, Machine::fullSpeed);
    rig.slow();
    ASSERT_TRUE(rig.fireTick());
    EXPECT_EQ(rig.host.pendingTick, Machine::slowSpeed);
    EXPECT_EQ(m.speed(), Machine::slowSpeed);
    rig.switches.brk = SwitchPort::middle;
    ASSERT_TRUE(rig.fireTick());
    EXPECT_EQ(rig.host.pendingTick, Machine::fullSpeed);

    // Each tick schedules the next for as long as the run goes on.
    const long long before = m.runcount();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(rig.fireTick());
    EXPECT_EQ(m.runcount(), before + 3);
    EXPECT_GE(m.jumpcount(), 3);
    rig.switches.run = SwitchPort::middle;
    // The result is true although the run ends in this tick, so it must not be read as "still
    // running".
    ASSERT_TRUE(rig.fireTick());
    EXPECT_FALSE(m.running());
    EXPECT_FALSE(rig.host.pendingTick);
    // Six entries: one from the key press, one slow, one back at full speed and three from the
    // loop. The tick that finds the key in the middle schedules nothing.
    EXPECT_EQ(rig.host.scheduled,
              (std::vector<int>{Machine::fullSpeed, Machine::slowSpeed, Machine::fullSpeed, Machine::fullSpeed,
                                Machine::fullSpeed, Machine::fullSpeed}));
}

// The counter cannot pass FF, so the same word is fetched again. REG-1 reaches 3 from the press
// and two ticks; the last tick sees the key in the middle and stops without executing.
TEST_F(RunControl, RunAtTopOfMemoryRepeatsTheLastWord)
{
    m.setRegister(2, 1);
    rig.place({0x1112}, 0xFF); // REG-1 += REG-2
    rig.standAt(0xFF);
    rig.pressRun();
    m.tick();
    m.tick();
    rig.switches.run = SwitchPort::middle;
    m.tick();
    EXPECT_FALSE(m.running());
    EXPECT_EQ(m.reg(1), 3);
    expectStandingAt(0xFF);
}

TEST_F(RunControl, TakenJumpIsCountedInsteadOfAdvance)
{
    rig.place({0x5005});
    rig.place({0x0000}, 5);
    rig.standAt(0);
    rig.step();
    expectStandingAt(5);
    EXPECT_EQ(m.jumpcount(), 1);
    // The flag is used up within the step. Left set, it would make the following instruction look
    // like a jump too.
    EXPECT_FALSE(m.jumped());
    EXPECT_EQ(m.operTitle(), "Instructions:1 Jumps:1");
}

// The comparison comes after the instruction has written its register: B103 gives 3 and the run
// goes on, B105 gives 5 and it stops. The counter has by then moved on, so the machine stands at
// cell 2 with B107 fetched but not executed.
TEST_F(RunControl, RegisterBreakStopsRunAfterTheInstruction)
{
    rig.place({0xB103, 0xB105, 0xB107, 0x0000});
    rig.standAt(0);
    rig.armBreak(1, 5);
    EXPECT_EQ(rig.switches.brk, SwitchPort::up);
    EXPECT_EQ(m.databreaklamps(), 5);
    EXPECT_EQ(m.regbreaklamps(), 1);
    EXPECT_TRUE(m.stoponbreak());

    rig.runToStop();
    EXPECT_EQ(m.message(), "Stopped on Break");
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(rig.switches.brk, SwitchPort::middle);
    EXPECT_TRUE(m.breakLampLit(1));
    EXPECT_EQ(m.reg(1), 5);
    expectStandingAt(2);
    EXPECT_EQ(m.ir(), 0xB107);

    // RUN again with the key in the middle ends the break and goes on.
    rig.runToStop();
    EXPECT_EQ(m.breakValue(1), std::nullopt);
    EXPECT_FALSE(m.breakLampLit(1));
    EXPECT_EQ(m.databreaklamps(), 0);
    EXPECT_EQ(m.regbreaklamps(), 0);
    EXPECT_EQ(m.reg(1), 7);
    EXPECT_EQ(m.message(), "Halt");
}

// The same program and break are tried with a whole run and with a single STEP.
struct LinkBreakCase {
    const char* name;
    bool run;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one RunControl already has.
class LinkBreak : public RunControl, public ::testing::WithParamInterface<LinkBreakCase> {};

// The link written to REG-1 is 0+1=1, which is the break value, so the break fires in the middle
// of a jump. The jump must still be completed and counted, or the next run would start at the
// wrong word.
TEST_P(LinkBreak, LeavesPcAtTheTargetWithJumpCounted)
{
    rig.place({0x8140}); // jlk REG-1 -> 40, link 1
    rig.place({0xB209}, 0x40);
    rig.standAt(0);
    rig.armBreak(1, 1);
    if (GetParam().run) {
        rig.runToStop();
        EXPECT_EQ(m.message(), "Stopped on Break");
    } else {
        rig.step();
    }
    EXPECT_TRUE(m.breakLampLit(1));
    expectStandingAt(0x40);
    EXPECT_EQ(m.ir(), 0xB209);
    EXPECT_EQ(m.jumpcount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, LinkBreak, ::testing::Values(LinkBreakCase{"run", true}, LinkBreakCase{"step", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// REG-1 goes from 1 to 0, which both fires the break and ends the loop, so the counter moves on to
// cell 1. Standing at cell 0 instead, the next RUN would decrement again, from 0 to FFFF, and
// jump.
TEST_F(RunControl, DjnzReachingBreakValueStopsWithoutTakingTheLoop)
{
    m.setRegister(1, 1);
    rig.place({0x7100, 0xB209, 0x0000}); // djnz REG-1 -> 0
    rig.standAt(0);
    rig.armBreak(1, 0);
    rig.runToStop();
    EXPECT_EQ(m.message(), "Stopped on Break");
    expectStandingAt(1);
    EXPECT_EQ(m.jumpcount(), 0);
    rig.runToStop();
    EXPECT_EQ(m.reg(1), 0); // not decremented again
    EXPECT_EQ(m.reg(2), 9);
}

// A break's value is kept for each register, while the lamps show only the break armed last. REG-1
// takes 3, then 5, and stops the run with the lamps already dark; REG-2's value stays armed
// because nothing wrote 9 there.
TEST_F(RunControl, BreakValueOutlivesItsLampsUntilAStartOrZero)
{
    rig.place({0xB103, 0xB105, 0xB105, 0x0000});
    rig.standAt(0);
    rig.armBreak(1, 5);
    rig.armBreak(2, 9); // REG-1 keeps its value, loses its lamp
    EXPECT_EQ(m.breakValue(1), 5);
    EXPECT_EQ(m.breakreg(), 2);
    rig.slow(); // leaves BRK; SLOW clears the lamps at the first tick
    rig.runToStop();
    EXPECT_EQ(m.message(), "Stopped on Break"); // REG-1's value still fires
    EXPECT_EQ(m.databreaklamps(), 0);
    EXPECT_FALSE(m.stoponbreak());
    EXPECT_EQ(m.breakValue(2), 9);

    rig.zero();
    for (int n = 0; n < Machine::registerCount; ++n)
        EXPECT_EQ(m.breakValue(n), std::nullopt) << n;
}

// A mark stops the run before its word is executed, unlike a register break: REG-1 is still 2 and
// the message describes the word to come. The next RUN must pass the mark it stands on, or it
// could never leave it.
TEST_F(RunControl, MemoryBreakStopsRunOnTheMarkedWordButNotStep)
{
    rig.place({0xB101, 0xB102, 0xB103, 0x0000});
    m.setBreakMark(2, true);
    rig.standAt(0);
    rig.runToStop();
    expectStandingAt(2);
    EXPECT_EQ(m.reg(1), 2);
    EXPECT_EQ(m.message(), "Load REG-1 with 3");
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    rig.runToStop(); // the marked word runs, the run goes on
    EXPECT_EQ(m.reg(1), 3);
    EXPECT_EQ(m.message(), "Halt");

    // The mark on cell 2 is still set, yet the third STEP executes that word.
    rig.standAt(0);
    rig.step();
    rig.step();
    rig.step();
    EXPECT_EQ(m.reg(1), 3);
    expectStandingAt(3);
}

// 0FFF has opcode 0 but is not the halt word 0000. The first run stops in front of it; the next
// skips it without effect and goes on to B105.
TEST_F(RunControl, IllegalWordStopsRunAndIsPassedOverByTheNextRun)
{
    rig.place({0xB101, 0x0FFF, 0xB105, 0x0000});
    rig.standAt(0);
    rig.runToStop();
    expectStandingAt(1);
    EXPECT_EQ(m.ir(), 0x0FFF);
    EXPECT_EQ(m.message(), "Illegal Instruction");
    rig.runToStop();
    EXPECT_EQ(m.reg(1), 5);
    EXPECT_EQ(m.message(), "Halt");
}

TEST_F(RunControl, ClearMemoryDuringRunStopsTheRunAndSaysSo)
{
    rig.place({0x5000});
    rig.standAt(0);
    rig.pressRun();
    ASSERT_EQ(m.message(), "Running");
    ASSERT_TRUE(rig.host.pendingTick);
    rig.clearMemory();
    EXPECT_EQ(m.ir(), 0);
    EXPECT_FALSE(m.running());
    // A tick left waiting would fire on a machine that has already been stopped.
    EXPECT_FALSE(rig.host.pendingTick);
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(rig.host.timerRunning, false);
    EXPECT_EQ(m.message(), "") << "a stopped machine's empty line, not \"Running\"";
}

// A jump keyed into the instruction register and never stepped is forgotten by a reset: the
// next STEP runs word 0 once, moves on to word 1 and counts no jump.
struct ResetAction {
    const char* name;
    // A plain function pointer, so the lambdas given below cannot capture and are handed the rig
    // instead.
    void (*reset)(CoreRig&);
};

class KeyedJump : public ::testing::TestWithParam<ResetAction> {};

TEST_P(KeyedJump, IsForgottenByAReset)
{
    CoreRig rig;
    Machine& m = rig.machine;
    rig.place({0xB105, 0xB206, 0x0000});
    m.loadInstruction(0x5020); // LOAD IR: jmp 20
    // Keying in the word executes it at once, so the jump is already pending before any STEP.
    // Without this the test would prove nothing about the reset.
    ASSERT_TRUE(m.jumped());
    GetParam().reset(rig);
    rig.step();
    EXPECT_EQ(m.reg(1), 5);
    EXPECT_EQ(m.pc(), 1);
    EXPECT_EQ(m.operTitle(), "Instructions:1 Jumps:0");
    rig.step();
    EXPECT_EQ(m.reg(2), 6) << "word 0 ran once, then word 1";
}

INSTANTIATE_TEST_SUITE_P(Resets, KeyedJump,
                         ::testing::Values(ResetAction{"zero", [](CoreRig& r) { r.zero(); }},
                                           ResetAction{"load_program",
                                                       [](CoreRig& r) {
                                                           // The same words as those placed by the test, so
                                                           // both resets can share one set of expectations.
                                                           r.writeFile("programs/p.vxh", "B105\nB206\n0000\n");
                                                           r.machine.load_program("programs/p.vxh");
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clearing memory also removes marks, labels, message and colour, but leaves the registers and the
// program counter alone. The counter is then 1 while the memory location is 0, so expectStandingAt
// does not apply here.
TEST_F(RunControl, ClearMemoryEmptiesTheMap)
{
    // A program with a names file leaves labels and the cyan message colour to clear.
    rig.writeFile("programs/n.vxh", "B101\n1234\n");
    // Only the .vxh path is passed to the load; the cyan colour and the labels asserted below show
    // that this file beside it was read too.
    rig.writeFile("programs/n.vxm", ".x   1\n");
    m.load_program("programs/n.vxh");
    ASSERT_EQ(m.msgcolor(), "cyan");
    ASSERT_FALSE(m.labels().empty());
    m.setBreakMark(1, true);
    rig.standAt(1);
    m.setRegister(4, 44);
    // Taken after the load, so that only what clr_memory does is counted.
    const int hiddenBefore = rig.host.tapeDeckHidden;
    m.clr_memory();
    for (int a = 0; a < Machine::memorySize; ++a) {
        EXPECT_EQ(m.cell(a).word, 0) << a;
        EXPECT_FALSE(m.cell(a).shown) << a;
        EXPECT_FALSE(m.cell(a).breakset) << a;
    }
    EXPECT_FALSE(m.pcUnderlined());
    EXPECT_TRUE(m.labels().empty());
    EXPECT_EQ(m.msgcolor(), "limegreen");
    EXPECT_EQ(m.messageColour(), "limegreen");
    EXPECT_EQ(m.message(), "");
    EXPECT_EQ(m.memoryLocation(), 0);
    EXPECT_EQ(m.pc(), 1); // the program counter keeps its value
    EXPECT_EQ(m.ir(), 0);
    EXPECT_EQ(m.reg(4), 44);
    EXPECT_EQ(rig.host.tapeDeckHidden, hiddenBefore + 1);
    EXPECT_EQ(rig.host.memoryMapTitle, "MEMORY MAP");
}

// Memory and its marks survive. The counter goes back to 0 and word 0 is fetched and described,
// which is why the message is about B101. The added 100 gives REG-0 a value other than zero as
// well.
TEST_F(RunControl, ZeroClearsRegistersOnly)
{
    rig.place({0xB101, 0x1234});
    m.setBreakMark(1, true);
    rig.standAt(1);
    for (int n = 0; n < Machine::registerCount; ++n)
        m.setRegister(n, n + 100);
    m.setMessageColour("pink");
    rig.host.timerRunning = true;
    m.clr_registers();
    for (int n = 0; n < Machine::registerCount; ++n)
        EXPECT_EQ(m.reg(n), 0) << n;
    EXPECT_EQ(m.cell(1).word, 0x1234);
    EXPECT_TRUE(m.cell(1).breakset);
    expectStandingAt(0);
    EXPECT_EQ(m.message(), "Load REG-1 with 1");
    EXPECT_EQ(m.messageColour(), "limegreen");
    EXPECT_EQ(rig.host.timerRunning, false);
}

// With its break gone the key must not stay up, so clearing the registers moves it to the middle
// along with putting out the lamps.
TEST_F(RunControl, ZeroWithBreakShownPutsBrkKeyInMiddle)
{
    rig.armBreak(3, 0x10);
    m.clr_registers();
    EXPECT_EQ(rig.switches.brk, SwitchPort::middle);
    EXPECT_FALSE(m.stoponbreak());
    EXPECT_EQ(m.databreaklamps(), 0);
    EXPECT_EQ(m.breakValue(3), std::nullopt);
}

struct ResetCase {
    const char* name;
    SwitchPort::Position brkSlow; // key position while resetting
    bool cleared;
};

class OperClear : public RunControl, public ::testing::WithParamInterface<ResetCase> {};

// Each of the two resets clears the counters and the console by itself, hence 2 for the host
// calls. With the key up or down neither does, and the one step made before stays on display.
TEST_P(OperClear, ResetsCountersOnlyWithBrkSlowInMiddle)
{
    rig.place({0xB101, 0xB102});
    rig.standAt(0);
    rig.step();
    rig.switches.brk = GetParam().brkSlow;
    m.clr_memory();
    m.clr_registers();
    if (GetParam().cleared) {
        EXPECT_EQ(m.runcount(), 0);
        EXPECT_EQ(m.operTitle(), "OPER");
        EXPECT_EQ(rig.host.consoleCleared, 2);
        EXPECT_EQ(rig.host.timeInits, 2);
    } else {
        EXPECT_EQ(m.runcount(), 1);
        EXPECT_EQ(m.operTitle(), "Instructions:1 Jumps:0");
        EXPECT_EQ(rig.host.consoleCleared, 0);
        EXPECT_EQ(rig.host.timeInits, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, OperClear,
                         ::testing::Values(ResetCase{"middle", SwitchPort::middle, true},
                                           ResetCase{"slow", SwitchPort::down, false},
                                           ResetCase{"brk", SwitchPort::up, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
