// An instruction that waits for the operator's word, as a state of the machine: a stand-in for
// the devices whose word 4d01 asks for input and writes REG-d with the word that comes.

#include "coreRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class AskingSystem : public SystemPort {
public:
    explicit AskingSystem(Machine& machine) : machine(machine) {}

    Outcome execute(int d, int, int t) override
    {
        ++asked;
        if (t == 1)
            return NeedsInput{};
        (void)d;
        return std::optional<bool>();
    }
    std::optional<bool> complete(int d, int, int, std::optional<Word> input) override
    {
        ++completed;
        // A read finished with no word still counts as completed, but it leaves the register
        // alone.
        if (!input)
            return std::nullopt;
        // The result of setRegister is handed back to the machine rather than dropped.
        return machine.setRegister(d, *input);
    }
    void withdraw(int, int, int) override { ++withdrawn; }
    std::string describe(int d, int, int t) const override
    {
        return t == 1 ? "Waiting to read Oper KeyPad into REG-" + hexNumber(static_cast<unsigned>(d)) : "";
    }
    // This tests the same condition as describe, so the two agree on which words have a text.
    bool describes(int, int, int t) const override { return t == 1; }

    Machine& machine;
    int asked = 0, completed = 0, withdrawn = 0;
};

struct WaitNotices : MachineObserver {
    int waits = 0;
    // The notice comes when a wait begins and again when it ends, so one finished read counts two.
    void inputWaitChanged() override { ++waits; }
};

struct InputRig : CoreRig {
    InputRig()
    {
        machine.setSystem(&system);
        machine.setObserver(&notices);
        // The tests below that count history entries or step back rely on this.
        machine.history().enable(true);
    }
    AskingSystem system{machine};
    WaitNotices notices;
};

// lda REG-1,64 ; read REG-2 ; st REG-2 -> 80 ; halt
constexpr std::initializer_list<int> readAndStore = {0xB164, 0x4201, 0xA280, 0x0000};

TEST(InputWait, ARunWaitsWithNoTickPendingAndTheWordFinishesTheTick)
{
    InputRig r;
    r.place(readAndStore);
    r.zero();
    r.pressRun();     // lda
    r.fireTick();     // the read
    Machine& m = r.machine;
    ASSERT_TRUE(m.waitsForInput());
    EXPECT_EQ(m.waitStartedBy(), Machine::Start::run);
    EXPECT_TRUE(m.running());
    EXPECT_FALSE(r.host.pendingTick) << "the tick ended; nothing runs until the word comes";
    EXPECT_EQ(m.pc(), 1);
    EXPECT_EQ(m.ir(), 0x4201);
    EXPECT_EQ(m.runcount(), 2); // the read counted as it began, as the OPER title shows it
    EXPECT_EQ(m.message(), "Running");
    EXPECT_EQ(r.notices.waits, 1);
    const int clockChecks = r.host.clockChecks;

    m.provideInput(0x0042);
    EXPECT_FALSE(m.waitsForInput());
    EXPECT_EQ(m.reg(2), 0x0042);
    EXPECT_EQ(m.pc(), 2);
    EXPECT_EQ(m.ir(), 0xA280);
    // The clock check belongs to the end of the tick, so it comes with the word and not when the
    // wait begins.
    EXPECT_EQ(r.host.clockChecks, clockChecks + 1);
    EXPECT_EQ(r.host.pendingTick, Machine::fullSpeed);
    EXPECT_EQ(r.notices.waits, 2);
    // This fires the store and the halt, then ends because the halt leaves no tick pending. The
    // count stops at 3, for lda, read and store; the halt adds nothing.
    while (r.fireTick()) {
    }
    EXPECT_EQ(m.cell(0x80).word, 0x0042);
    EXPECT_EQ(m.message(), "Halt");
    EXPECT_EQ(m.runcount(), 3);
}

TEST(InputWait, AStepWaitsAndTheWordFinishesTheStep)
{
    InputRig r;
    r.place(readAndStore);
    r.zero();
    r.step();
    r.step();
    Machine& m = r.machine;
    ASSERT_TRUE(m.waitsForInput());
    EXPECT_EQ(m.waitStartedBy(), Machine::Start::step);
    EXPECT_FALSE(m.running());
    // A stepped read is not counted until it finishes, whereas a read in a run counts as it begins
    // and would show 2 here.
    EXPECT_EQ(m.runcount(), 1);
    EXPECT_EQ(m.message(), "Waiting to read Oper KeyPad into REG-2");
    EXPECT_EQ(m.history().size(), 1u) << "the read is not executed until its word comes";

    m.provideInput(0x0007);
    EXPECT_EQ(m.reg(2), 7);
    EXPECT_EQ(m.pc(), 2);
    EXPECT_EQ(m.runcount(), 2);
    // The message after a step describes the instruction now standing at the PC, here 0xA280, and
    // not the read that just finished.
    EXPECT_EQ(m.message(), "Store REG-2 to memory location 80");
    EXPECT_FALSE(r.host.pendingTick);
    ASSERT_EQ(m.history().size(), 2u);
    ASSERT_TRUE(m.stepBack()); // the finished read is undone like any instruction
    EXPECT_EQ(m.reg(2), 0);
    EXPECT_EQ(m.pc(), 1);
    EXPECT_EQ(m.runcount(), 1);
}

TEST(InputWait, AWordThatMeetsABreakStopsTheRunAfterTheRead)
{
    InputRig r;
    r.place(readAndStore);
    r.zero();
    // The break is armed on the read's own register with the very word that will be provided, so
    // the write made by complete is what meets it.
    r.armBreak(2, 0x0042);
    r.pressRun();
    r.fireTick();
    ASSERT_TRUE(r.machine.waitsForInput());
    r.machine.provideInput(0x0042);
    EXPECT_FALSE(r.machine.running());
    EXPECT_EQ(r.machine.message(), "Stopped on Break");
    EXPECT_EQ(r.machine.pc(), 2);
    EXPECT_TRUE(r.machine.breakLampLit(2));
    EXPECT_FALSE(r.host.pendingTick);
}

TEST(InputWait, StepDuringAReadDoesNotAskAgain)
{
    InputRig r;
    r.place(readAndStore);
    r.zero();
    r.step();
    r.step();
    // The third and fourth steps come while the read waits. They neither ask the device again nor
    // add to the count, which stays at 1 for the lda.
    r.step();
    r.step();
    EXPECT_EQ(r.system.asked, 1);
    EXPECT_EQ(r.machine.runcount(), 1);
}

TEST(InputWait, RunDuringAStepsReadTakesItBackAndAsksAgainInTheRun)
{
    InputRig r;
    r.place(readAndStore);
    r.zero();
    r.step();
    r.step();
    // The step's wait is withdrawn before the run asks for itself. The count goes from 1 to 2
    // because the run counts the read as it begins.
    r.pressRun();
    EXPECT_EQ(r.system.withdrawn, 1);
    EXPECT_EQ(r.system.asked, 2);
    EXPECT_EQ(r.machine.waitStartedBy(), Machine::Start::run);
    EXPECT_EQ(r.machine.runcount(), 2);
}

// Everything that changes the machine from outside a program takes the read back: its register
// is not written, and a word that comes afterwards finishes nothing.
struct TakeBackCase {
    const char* name;
    std::function<void(InputRig&)> act;
};

class TakingBack : public ::testing::TestWithParam<TakeBackCase> {};

TEST_P(TakingBack, EndsTheReadWithoutWritingItsRegister)
{
    InputRig r;
    r.place(readAndStore);
    // Only the LoadPrg case uses this file, naming it without its extension; the other cases
    // ignore it.
    r.writeFile("programs/next.vxh", "B177\n0000\n");
    r.zero();
    r.machine.setRegister(2, 0x1111);
    r.step();
    r.step();
    ASSERT_TRUE(r.machine.waitsForInput());
    GetParam().act(r);
    EXPECT_FALSE(r.machine.waitsForInput());
    EXPECT_EQ(r.system.withdrawn, 1);
    // These are taken after the action, since an action such as Zero may change them itself. Only
    // a change made by the late word should fail the test.
    const Word before = r.machine.reg(2);
    const long long runs = r.machine.runcount();
    r.machine.provideInput(0x0042);
    EXPECT_EQ(r.machine.reg(2), before);
    EXPECT_EQ(r.machine.runcount(), runs);
    // The late word never got as far as the device.
    EXPECT_EQ(r.system.completed, 0);
}

// Several cases touch something the read doesn't use, such as cell 0x40 or REG-5. Even an
// unrelated change ends the wait.
INSTANTIATE_TEST_SUITE_P(
    InputWait, TakingBack,
    ::testing::Values(TakeBackCase{"Zero", [](InputRig& r) { r.zero(); }},
                      TakeBackCase{"ClrMem", [](InputRig& r) { r.clearMemory(); }},
                      TakeBackCase{"LoadPrg", [](InputRig& r) { r.machine.load_program("programs/next"); }},
                      TakeBackCase{"LoadMem", [](InputRig& r) { r.machine.rewrite_cell(0x40, 0x1234); }},
                      TakeBackCase{"LoadReg", [](InputRig& r) { r.machine.loadRegister(5, 0x1234); }},
                      TakeBackCase{"LoadPc", [](InputRig& r) { r.standAt(0); }},
                      TakeBackCase{"LoadIr", [](InputRig& r) { r.machine.loadInstruction(0xD000); }},
                      TakeBackCase{"TapeLoad", [](InputRig& r) { r.machine.storeWord(0x40, 0x1234); }},
                      TakeBackCase{"StepBack", [](InputRig& r) { r.machine.stepBack(); }},
                      TakeBackCase{"Shutdown", [](InputRig& r) { r.machine.stopRun(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputWait, StepBackTakesBackTheWaitingReadAndThenTheInstructionBeforeIt)
{
    InputRig r;
    r.place(readAndStore);
    r.zero();
    r.step();
    r.step();
    Machine& m = r.machine;
    // The first step back only drops the wait, so the PC stays at 1 and REG-1 keeps 0x64. The
    // second undoes the lda, and the third finds nothing left to undo.
    ASSERT_TRUE(m.stepBack());
    EXPECT_FALSE(m.waitsForInput());
    EXPECT_EQ(m.pc(), 1);
    EXPECT_EQ(m.reg(1), 0x64);
    EXPECT_EQ(m.message(), "Waiting to read Oper KeyPad into REG-2");
    ASSERT_TRUE(m.stepBack());
    EXPECT_EQ(m.pc(), 0);
    EXPECT_EQ(m.reg(1), 0);
    EXPECT_FALSE(m.stepBack());
}

TEST(InputWait, StepBackDuringARunsReadStopsTheRunBeforeTheRead)
{
    InputRig r;
    r.place(readAndStore);
    r.zero();
    r.pressRun();
    r.fireTick();
    Machine& m = r.machine;
    ASSERT_TRUE(m.stepBack());
    EXPECT_FALSE(m.running());
    EXPECT_EQ(r.switches.run, SwitchPort::middle);
    EXPECT_EQ(m.pc(), 1);
    // The run had counted the read as it began, making 2, and stepping back takes that count off
    // again.
    EXPECT_EQ(m.runcount(), 1);
    EXPECT_FALSE(r.host.pendingTick);
}

// ZERO and the LOAD keys let a run go on, as between any two ticks; the read then asks again.
TEST(InputWait, ARunWhoseReadIsTakenBackGoesOnAtItsNextTick)
{
    InputRig r;
    r.place(readAndStore);
    r.zero();
    r.pressRun();
    r.fireTick();
    r.machine.loadRegister(5, 0x1234);
    EXPECT_TRUE(r.machine.running());
    EXPECT_EQ(r.host.pendingTick, Machine::fullSpeed);
    // Taking the read back lowers the count to 1. The next tick starts the same read afresh and
    // brings it to 2, so a read asked for twice is counted once.
    EXPECT_EQ(r.machine.runcount(), 1);
    r.fireTick();
    EXPECT_TRUE(r.machine.waitsForInput());
    EXPECT_EQ(r.system.asked, 2);
    EXPECT_EQ(r.machine.runcount(), 2);
}

TEST(InputWait, TheRunStepKeyOutOfRunStopsAWaitingRunAtOnce)
{
    InputRig r;
    r.place(readAndStore);
    r.zero();
    r.pressRun();
    r.fireTick();
    Machine& m = r.machine;
    r.switches.brk = SwitchPort::down; // SLOW: the key that moved is not the RUN/STEP key
    // The tests set the switch fields directly, so the machine has to be told to look at them.
    // With the RUN/STEP key still down, this first call must leave the wait alone.
    m.switchesMoved();
    EXPECT_TRUE(m.waitsForInput());
    r.switches.run = SwitchPort::middle;
    m.switchesMoved();
    EXPECT_FALSE(m.waitsForInput());
    EXPECT_FALSE(m.running());
    EXPECT_EQ(m.message(), "Halt");
    EXPECT_EQ(m.pc(), 1);
    EXPECT_EQ(m.ir(), 0x4201);
    EXPECT_EQ(m.runcount(), 1);
    EXPECT_FALSE(r.host.pendingTick);
    EXPECT_EQ(r.system.withdrawn, 1);
}

TEST(InputWait, TheIrKeyWaitsAndItsWordOnlyWritesTheRegister)
{
    InputRig r;
    r.place(readAndStore);
    r.zero();
    Machine& m = r.machine;
    // The word 0x4301 goes straight to the instruction register and is not in the program, so
    // finishing it writes REG-3 but neither moves the PC nor counts as an instruction run.
    EXPECT_EQ(m.loadInstruction(0x4301), Machine::Result::Waits);
    EXPECT_EQ(m.waitStartedBy(), Machine::Start::key);
    m.provideInput(0x0009);
    EXPECT_EQ(m.reg(3), 9);
    EXPECT_EQ(m.pc(), 0);
    EXPECT_EQ(m.runcount(), 0);
}

// A runner that draws nothing: its run of ticks returns at the read, and a read it has no word
// for finishes writing nothing, the run standing past it.
TEST(InputWait, ARunOfTicksReturnsAtTheReadAndARunnerCanFinishItWithNoWord)
{
    CoreRig r;
    AskingSystem system{r.machine};
    r.machine.setSystem(&system);
    r.place({0xB164, 0xD000, 0x4201, 0xA280, 0x0000});
    r.zero();
    r.pressRun();
    Machine& m = r.machine;
    // The lda already ran when RUN was pressed, so it isn't among these 2 ticks, though it is in
    // the count of 3 below.
    EXPECT_EQ(m.runTicks(100), 2); // nop, then the read
    ASSERT_TRUE(m.waitsForInput());
    EXPECT_EQ(m.pc(), 2);
    EXPECT_EQ(m.runTicks(100), 0) << "nothing runs while the read waits";
    // With no word the device writes nothing, yet the PC still moves from 2 to 3 and the run stays
    // on.
    m.provideInput(std::nullopt);
    EXPECT_EQ(m.reg(2), 0);
    EXPECT_EQ(m.pc(), 3);
    EXPECT_EQ(m.runcount(), 3);
    EXPECT_TRUE(m.running());
}

TEST(InputWait, ABreakArmedDuringTheWaitStaysArmedWhenTheReadIsUndone)
{
    InputRig r;
    r.place(readAndStore);
    r.zero();
    r.step();
    r.step();
    // The break is armed after the read began and before it finished. Undoing the read must
    // restore REG-2 without also putting back the break settings from before the wait, or this
    // break would be lost.
    r.armBreak(5, 0x0033); // during the wait
    r.switches.brk = SwitchPort::middle;
    r.machine.provideInput(0x0042);
    ASSERT_TRUE(r.machine.stepBack());
    EXPECT_EQ(r.machine.reg(2), 0);
    EXPECT_EQ(r.machine.breakValue(5), 0x0033);
    EXPECT_EQ(r.machine.breakreg(), 5);
    EXPECT_TRUE(r.machine.stoponbreak());
}

} // namespace
