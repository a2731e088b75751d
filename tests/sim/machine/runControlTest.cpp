// STEP and RUN over small programs, the stops, breaks, counters and the two resets.

#include "machineRig.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

// lda R1,5 ; lda R2,3 ; add R3=R1+R2 ; halt
const std::initializer_list<int> addProgram = {0xB105, 0xB203, 0x1312, 0x0000};

// Tests share this rig and judge a stop by the machine's own state, its lamps and its message
// line.
class RunControl : public ::testing::Test {
protected:
    MachineRig rig;
    // Bound to the machine the rig owns, so it must be declared after the rig.
    Machine& m = *rig.machine;

    // The current address is held in the program counter lamps, in memoryLocation and in
    // currentpc, and shown by the underline; all four must agree. The instruction register is
    // compared with the cell as it is now, so this holds only after a fetch, not after a word was
    // keyed into the register or the cell was overwritten.
    void expectStandingAt(int address)
    {
        EXPECT_EQ(m.pc->get_bits(), address);
        EXPECT_EQ(m.memoryLocation, address);
        EXPECT_EQ(m.currentpc, address);
        EXPECT_TRUE(m.memory[address]->underlineShown());
        EXPECT_EQ(m.ir->get_bits(), m.cell_value(address));
    }
};

// Three steps load 5 and 3 and add them to 8, leaving the machine on the halt at address 3. Each
// step ends with the next word already fetched, which is why the register and the message are
// checked along with the address.
TEST_F(RunControl, StepExecutesAdvancesFetchesAndDescribes)
{
    rig.place(addProgram);
    rig.standAt(0);
    rig.step();
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(m.reg(1).get_bits(), 5);
    expectStandingAt(1);
    EXPECT_FALSE(m.memory[0]->underlineShown());
    // The line describes the word waiting to run, 0xB203 at address 1, not the 0xB105 that has
    // just run.
    EXPECT_EQ(m.message.text(), QStringLiteral("Load REG-2 with 3"));
    EXPECT_EQ(m.runcount, 1);
    EXPECT_EQ(rig.host.operTitle, QStringLiteral("Instructions:1 Jumps:0"));
    EXPECT_EQ(rig.host.clockChecks, 0); // the clock runs only with RUN

    m.stub(QStringLiteral("STEP"));
    m.stub(QStringLiteral("STEP"));
    EXPECT_EQ(m.reg(3).get_bits(), 8);
    expectStandingAt(3);
    EXPECT_EQ(m.message.text(), QStringLiteral("Halt"));
    m.stub(QStringLiteral("STEP")); // 0000 in the instruction register: nothing at all
    expectStandingAt(3);
    EXPECT_EQ(m.runcount, 3);
}

// The register is overwritten with 0xB207 while the cell still holds 0xB105. REG-2 gets 7 and
// REG-1 stays 0, so a step must not fetch again before it executes.
TEST_F(RunControl, StepExecutesTheInstructionRegisterNotThePcCell)
{
    rig.place({0xB105});
    rig.standAt(0);
    m.ir->set_bits(0xB207);
    m.stub(QStringLiteral("STEP"));
    EXPECT_EQ(m.reg(2).get_bits(), 7);
    EXPECT_EQ(m.reg(1).get_bits(), 0);
}

// The waiting word is 0xB105, so a label wrongly taken for STEP or RUN would show as 5 in REG-1.
TEST_F(RunControl, OtherStubLabelsDoNothing)
{
    rig.place(addProgram);
    rig.standAt(0);
    m.stub(QStringLiteral("SLOW"));
    m.stub(QStringLiteral("3"));
    EXPECT_FALSE(m.running);
    EXPECT_EQ(m.runcount, 0);
    EXPECT_EQ(m.reg(1).get_bits(), 0);
}

// The halt word ends the run without being counted: three words execute, so both the instruction
// count and the clock checks come to 3, and the program counter stays on the halt at address 3.
TEST_F(RunControl, RunGoesToHaltWithKeyBackInMiddle)
{
    rig.place(addProgram);
    rig.standAt(0);
    rig.runToStop();
    EXPECT_FALSE(m.running);
    EXPECT_EQ(m.reg(3).get_bits(), 8);
    expectStandingAt(3);
    EXPECT_EQ(m.message.text(), QStringLiteral("Halt"));
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(m.runcount, 3);
    EXPECT_EQ(rig.host.clockChecks, 3);
    EXPECT_EQ(rig.host.operTitle, QStringLiteral("Instructions:3 Jumps:0"));
}

TEST_F(RunControl, MessageLineReadsRunningDuringARun)
{
    // Two jumps that lead to each other keep the run alive without a halt, so the message can be
    // read while it is going.
    rig.place({0x501A}); // jmp to itself... via 1A
    rig.place({0x5000}, 0x1A);
    rig.standAt(0);
    rig.pressRun();
    EXPECT_TRUE(m.running);
    EXPECT_EQ(m.message.text(), QStringLiteral("Running"));
    rig.pressRun(); // already down: nothing changes
    // Moving the key does not stop anything by itself; the next tick reads it, ends the run and
    // returns false.
    rig.switches.run = SwitchPort::middle;
    EXPECT_FALSE(m.tick());
    EXPECT_FALSE(m.running);
    EXPECT_EQ(m.message.text(), QStringLiteral("Halt"));
}

// A halt found at the start of a tick ends the run, puts the key back and stops the clock, but
// leaves the message and the address alone. The runnable 0xB105 at address 1 must not be reached.
TEST_F(RunControl, RunWithHaltInInstructionRegisterStopsAtFirstTick)
{
    rig.place({0x0000, 0xB105});
    rig.standAt(0);
    m.message.prompt(QStringLiteral("kept"));
    rig.host.timerRunning = true;
    rig.switches.run = SwitchPort::down; // as if held down, without firing
    // Setting the flag by hand leaves it to the tick below to find the halt, and keeps the prompt
    // above from being replaced by a start.
    m.running = true;
    EXPECT_FALSE(m.tick());
    EXPECT_FALSE(m.running);
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(rig.host.timerRunning, false);
    EXPECT_EQ(m.message.text(), QStringLiteral("kept"));
    expectStandingAt(0);
}

// The interval follows the BRK/SLOW key as it stands at each call of run(), so the speed can
// change in the middle of a run. The second half leaves the ticking to the event loop.
TEST_F(RunControl, TicksAreScheduledAtFullAndSlowSpeed)
{
    rig.place({0x5000}); // jmp 0: loops for ever
    rig.standAt(0);
    rig.pressRun();
    EXPECT_TRUE(m.tickPending());
    EXPECT_EQ(m.tickInterval(), Machine::fullSpeed);
    // A coarse timer may fire up to 5 % early: more than 62 instructions a second.
    EXPECT_EQ(m.tickTimerType(), Qt::PreciseTimer);
    rig.slow(); // SLOW
    m.run();
    EXPECT_EQ(m.tickInterval(), Machine::slowSpeed);
    rig.switches.brk = SwitchPort::middle;
    m.run();
    EXPECT_EQ(m.tickInterval(), Machine::fullSpeed);

    // The real timer chain keeps going on its own.
    const int before = m.runcount;
    // One five second limit covers both loops, so a timer chain that breaks off fails the
    // expectations instead of hanging the test.
    QDeadlineTimer deadline(5000);
    while (m.runcount < before + 3 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(m.runcount, before + 3);
    // The only word in the loop is a jump, so the jump count rises with the instruction count.
    EXPECT_GE(m.jumpcount, 3);
    rig.switches.run = SwitchPort::middle;
    while (m.running && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(m.running);
    EXPECT_FALSE(m.tickPending());
}

// There is no address after 0xFF, so the program counter stays and the same word runs again. REG-1
// grows by 1 at the press and at each of two ticks, giving 3; the tick that finds the key in the
// middle adds nothing.
TEST_F(RunControl, RunAtTopOfMemoryRepeatsTheLastWord)
{
    m.reg(2).set_bits(1);
    rig.place({0x1112}, 0xFF); // REG-1 += REG-2
    rig.standAt(0xFF);
    rig.pressRun();
    m.tick();
    m.tick();
    rig.switches.run = SwitchPort::middle;
    m.tick();
    m.stopTicking();
    EXPECT_EQ(m.reg(1).get_bits(), 3);
    expectStandingAt(0xFF);
}

// The jump sets the program counter itself and the usual advance is left out, so the machine
// stands at 5 and not at 6.
TEST_F(RunControl, TakenJumpIsCountedInsteadOfAdvance)
{
    rig.place({0x5005});
    rig.place({0x0000}, 5);
    rig.standAt(0);
    m.stub(QStringLiteral("STEP"));
    expectStandingAt(5);
    EXPECT_EQ(m.jumpcount, 1);
    // The flag has to be down again after the step, or the next instruction would be taken for a
    // jump and not advance.
    EXPECT_FALSE(m.jumped);
    EXPECT_EQ(rig.host.operTitle, QStringLiteral("Instructions:1 Jumps:1"));
}

// With REG-1 set to break on 5, the first word loads 3 and passes, the second loads 5 and stops
// the run. The stop comes after the advance and fetch, so the machine stands at 2 with 0xB107
// fetched but not yet run.
TEST_F(RunControl, RegisterBreakStopsRunAfterTheInstruction)
{
    rig.place({0xB103, 0xB105, 0xB107, 0x0000});
    rig.standAt(0);
    rig.armBreak(1, 5);
    EXPECT_EQ(rig.switches.brk, SwitchPort::up);
    EXPECT_EQ(m.databreaklamps->get_bits(), 5);
    EXPECT_EQ(m.regbreaklamps->get_bits(), 1);
    EXPECT_TRUE(m.stoponbreak);

    rig.runToStop();
    EXPECT_EQ(m.message.text(), QStringLiteral("Stopped on Break"));
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(rig.switches.brk, SwitchPort::middle);
    EXPECT_TRUE(m.reg(1).breakLampShown());
    EXPECT_EQ(m.reg(1).get_bits(), 5);
    expectStandingAt(2);
    EXPECT_EQ(m.ir->get_bits(), 0xB107);

    // RUN again with the key in the middle ends the break and goes on.
    rig.runToStop();
    EXPECT_EQ(m.reg(1).breakvalue, lampBar::noBreak);
    EXPECT_FALSE(m.reg(1).breakLampShown());
    EXPECT_EQ(m.databreaklamps->get_bits(), 0);
    EXPECT_EQ(m.regbreaklamps->get_bits(), 0);
    EXPECT_EQ(m.reg(1).get_bits(), 7);
    EXPECT_EQ(m.message.text(), QStringLiteral("Halt"));
}

// The name becomes the test's suffix; the flag chooses between RUN and a single STEP.
struct LinkBreakCase {
    const char* name;
    bool run;
};

class LinkBreak : public RunControl, public ::testing::WithParamInterface<LinkBreakCase> {};

// The link value 1 written to REG-1 is also its break value, so the break fires inside a jump. The
// jump must still be completed and counted; otherwise the machine would stand at 1 instead of
// 0x40.
TEST_P(LinkBreak, LeavesPcAtTheTargetWithJumpCounted)
{
    rig.place({0x8140}); // jlk REG-1 -> 40, link 1
    rig.place({0xB209}, 0x40);
    rig.standAt(0);
    rig.armBreak(1, 1);
    if (GetParam().run) {
        rig.runToStop();
        EXPECT_EQ(m.message.text(), QStringLiteral("Stopped on Break"));
    } else {
        m.stub(QStringLiteral("STEP"));
    }
    EXPECT_TRUE(m.reg(1).breakLampShown());
    expectStandingAt(0x40);
    EXPECT_EQ(m.ir->get_bits(), 0xB209);
    EXPECT_EQ(m.jumpcount, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, LinkBreak, ::testing::Values(LinkBreakCase{"run", true}, LinkBreakCase{"step", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counting REG-1 down from 1 gives 0, which both meets the break and ends the loop, so the machine
// moves on to address 1 with no jump counted.
TEST_F(RunControl, DjnzReachingBreakValueStopsWithoutTakingTheLoop)
{
    m.reg(1).set_bits(1);
    rig.place({0x7100, 0xB209, 0x0000}); // djnz REG-1 -> 0
    rig.standAt(0);
    rig.armBreak(1, 0);
    rig.runToStop();
    EXPECT_EQ(m.message.text(), QStringLiteral("Stopped on Break"));
    expectStandingAt(1);
    EXPECT_EQ(m.jumpcount, 0);
    rig.runToStop();
    EXPECT_EQ(m.reg(1).get_bits(), 0); // not decremented again
    EXPECT_EQ(m.reg(2).get_bits(), 9);
}

// Each register keeps its own break value, while the lamps and breakreg follow only the register
// armed last. REG-1 therefore still stops the run when the second word loads 5, although REG-2 was
// armed after it.
TEST_F(RunControl, BreakValueOutlivesItsLampsUntilAStartOrZero)
{
    rig.place({0xB103, 0xB105, 0xB105, 0x0000});
    rig.standAt(0);
    rig.armBreak(1, 5);
    rig.armBreak(2, 9); // REG-1 keeps its value, loses its lamp
    EXPECT_EQ(m.reg(1).breakvalue, 5);
    EXPECT_EQ(m.breakreg, &m.reg(2));
    rig.slow(); // leaves BRK; SLOW clears the lamps at the first tick
    rig.runToStop();
    EXPECT_EQ(m.message.text(), QStringLiteral("Stopped on Break")); // REG-1's value still fires
    EXPECT_EQ(m.databreaklamps->get_bits(), 0);
    EXPECT_FALSE(m.stoponbreak);
    // This value was never met, and a stop caused by another register leaves it in place.
    EXPECT_EQ(m.reg(2).breakvalue, 9);

    rig.zero();
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(m.reg(n).breakvalue, lampBar::noBreak) << n;
}

// The run stops on arriving at the marked word, before executing it: REG-1 holds 2 from address 1,
// and the message describes the waiting word instead of naming a break.
TEST_F(RunControl, MemoryBreakStopsRunOnTheMarkedWordButNotStep)
{
    rig.place({0xB101, 0xB102, 0xB103, 0x0000});
    m.memory[2]->breakset = true;
    rig.standAt(0);
    rig.runToStop();
    expectStandingAt(2);
    EXPECT_EQ(m.reg(1).get_bits(), 2);
    EXPECT_EQ(m.message.text(), QStringLiteral("Load REG-1 with 3"));
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    // A run that starts on a marked word has to execute it first, or it could never get past the
    // mark.
    rig.runToStop(); // the marked word runs, the run goes on
    EXPECT_EQ(m.reg(1).get_bits(), 3);
    EXPECT_EQ(m.message.text(), QStringLiteral("Halt"));

    rig.standAt(0);
    m.stub(QStringLiteral("STEP"));
    m.stub(QStringLiteral("STEP"));
    m.stub(QStringLiteral("STEP"));
    EXPECT_EQ(m.reg(1).get_bits(), 3);
    expectStandingAt(3);
}

// The run stops standing on the illegal word, with that word still in the instruction register.
// Pressing RUN again moves past it, so 0xB105 at address 2 is reached.
TEST_F(RunControl, IllegalWordStopsRunAndIsPassedOverByTheNextRun)
{
    rig.place({0xB101, 0x0FFF, 0xB105, 0x0000});
    rig.standAt(0);
    rig.runToStop();
    expectStandingAt(1);
    EXPECT_EQ(m.ir->get_bits(), 0x0FFF);
    EXPECT_EQ(m.message.text(), QStringLiteral("Illegal Instruction"));
    rig.runToStop();
    EXPECT_EQ(m.reg(1).get_bits(), 5);
    EXPECT_EQ(m.message.text(), QStringLiteral("Halt"));
}

TEST_F(RunControl, ClearMemoryDuringRunStopsTheRunAndSaysSo)
{
    rig.place({0x5000});
    rig.standAt(0);
    rig.pressRun();
    ASSERT_EQ(m.message.text(), QStringLiteral("Running"));
    // No tick is called after this, so the clearing itself must end the run, cancel the waiting
    // tick and put the key back.
    rig.clearMemory();
    EXPECT_EQ(m.ir->get_bits(), 0);
    EXPECT_FALSE(m.running);
    EXPECT_FALSE(m.tickPending());
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(rig.host.timerRunning, false);
    EXPECT_EQ(m.message.text(), QString()) << "a stopped machine's empty line, not \"Running\"";
}

// A jump keyed into the instruction register and never stepped is forgotten by a reset: the
// next STEP runs word 0 once, moves on to word 1 and counts no jump.
TEST_F(RunControl, AResetForgetsAKeyedJump)
{
    const struct {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*reset)(MachineRig&);
    } resets[] = {
        {"ZERO", [](MachineRig& r) { r.zero(); }},
        {"LOAD PRG", [](MachineRig& r) {
             // The file holds the same three words as the memory, so one set of expectations
             // serves both resets.
             r.writeFile(QStringLiteral("programs/p.vxh"), "B105\nB206\n0000\n");
             r.machine->load_program(QStringLiteral("programs/p.vxh"));
         }},
    };
    for (const auto& reset : resets) {
        MachineRig fresh;
        Machine& mm = *fresh.machine;
        fresh.place({0xB105, 0xB206, 0x0000});
        mm.ir->set_bits(0x5020); // LOAD IR: jmp 20
        // Decoding carries out the jump at once and leaves the flag up, with no step following to
        // take it down.
        mm.decode_ir();
        ASSERT_TRUE(mm.jumped);
        reset.reset(fresh);
        fresh.step();
        EXPECT_EQ(mm.reg(1).get_bits(), 5) << reset.name;
        EXPECT_EQ(mm.pc->get_bits(), 1) << reset.name;
        EXPECT_EQ(fresh.host.operTitle, QStringLiteral("Instructions:1 Jumps:0")) << reset.name;
        fresh.step();
        EXPECT_EQ(mm.reg(2).get_bits(), 6) << reset.name << ": word 0 ran once, then word 1";
    }
}

// Everything that belongs to memory goes: words, marks, colours, labels and the underline. The
// registers and the program counter stay, so standing at 1 beforehand tells the kept counter apart
// from memoryLocation, which returns to 0.
TEST_F(RunControl, ClearMemoryEmptiesTheMap)
{
    rig.place({0xB101, 0x1234});
    m.memory[1]->breakset = true;
    m.memory[1]->setTextColour(QStringLiteral("pink"));
    m.labels[1] = QStringLiteral(".x");
    m.message.msgcolor = QStringLiteral("cyan");
    rig.standAt(1);
    m.reg(4).set_bits(44);
    m.clr_memory(QString());
    for (int a = 0; a < Machine::memorySize; ++a) {
        EXPECT_EQ(m.memory[a]->data, QStringLiteral("0000"));
        EXPECT_FALSE(m.memory[a]->textShown());
        EXPECT_FALSE(m.memory[a]->breakset);
        EXPECT_FALSE(m.memory[a]->underlineShown());
    }
    EXPECT_EQ(m.memory[1]->textColour(), QStringLiteral("limegreen"));
    EXPECT_TRUE(m.labels.empty());
    EXPECT_EQ(m.message.msgcolor, QStringLiteral("limegreen"));
    EXPECT_EQ(m.message.colour(), QStringLiteral("limegreen"));
    EXPECT_EQ(m.message.text(), QString());
    EXPECT_EQ(m.memoryLocation, 0);
    EXPECT_EQ(m.pc->get_bits(), 1); // the program counter keeps its value
    EXPECT_EQ(m.ir->get_bits(), 0);
    EXPECT_EQ(m.reg(4).get_bits(), 44);
    EXPECT_EQ(rig.host.tapeDeckHidden, 1);
    EXPECT_EQ(rig.host.memoryMapTitle, QStringLiteral("MEMORY MAP"));
}

TEST_F(RunControl, ZeroClearsRegistersOnly)
{
    rig.place({0xB101, 0x1234});
    m.memory[1]->breakset = true;
    rig.standAt(1);
    // Adding 100 gives REG-0 a value other than zero too, so its clearing can be seen.
    for (int n = 0; n < 16; ++n)
        m.reg(n).set_bits(n + 100);
    m.message.setColour(QStringLiteral("pink"));
    rig.host.timerRunning = true;
    m.clr_registers(QString());
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(m.reg(n).get_bits(), 0);
    EXPECT_EQ(m.memory[1]->data, QStringLiteral("1234"));
    EXPECT_TRUE(m.memory[1]->breakset);
    expectStandingAt(0);
    EXPECT_FALSE(m.memory[1]->underlineShown());
    // Going back to address 0 fetches its word again, and the message describes that 0xB101.
    EXPECT_EQ(m.message.text(), QStringLiteral("Load REG-1 with 1"));
    EXPECT_EQ(m.message.colour(), QStringLiteral("limegreen"));
    EXPECT_EQ(rig.host.timerRunning, false);
}

// Clearing the registers also ends an armed break as a whole: key, lamps, stop flag and the
// register's value.
TEST_F(RunControl, ZeroWithBreakShownPutsBrkKeyInMiddle)
{
    rig.armBreak(3, 0x10);
    m.clr_registers(QString());
    EXPECT_EQ(rig.switches.brk, SwitchPort::middle);
    EXPECT_FALSE(m.stoponbreak);
    EXPECT_EQ(m.databreaklamps->get_bits(), 0);
    EXPECT_EQ(m.reg(3).breakvalue, lampBar::noBreak);
}

struct ResetCase {
    const char* name;
    SwitchPort::Position brkSlow; // key position while resetting
    bool cleared;
};

class OperClear : public RunControl, public ::testing::WithParamInterface<ResetCase> {};

// One step is made first so that there is a count to lose. Both resets then run with the key in
// the given position; away from the middle, the count of 1 and the title must survive them.
TEST_P(OperClear, ResetsCountersOnlyWithBrkSlowInMiddle)
{
    rig.place({0xB101, 0xB102});
    rig.standAt(0);
    m.stub(QStringLiteral("STEP"));
    rig.switches.brk = GetParam().brkSlow;
    m.clr_memory(QString());
    m.clr_registers(QString());
    if (GetParam().cleared) {
        EXPECT_EQ(m.runcount, 0);
        EXPECT_EQ(rig.host.operTitle, QStringLiteral("OPER"));
        // Memory and register clearing each clear the console and restart the time, hence 2.
        EXPECT_EQ(rig.host.consoleCleared, 2);
        EXPECT_EQ(rig.host.timeInits, 2);
    } else {
        EXPECT_EQ(m.runcount, 1);
        EXPECT_EQ(rig.host.operTitle, QStringLiteral("Instructions:1 Jumps:0"));
        EXPECT_EQ(rig.host.consoleCleared, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, OperClear,
                         ::testing::Values(ResetCase{"middle", SwitchPort::middle, true}, ResetCase{"slow", SwitchPort::down, false},
                                           ResetCase{"brk", SwitchPort::up, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
