// A watched cell: a run stops after the instruction that writes it, and says which one did.

#include "coreRig.h"

#include <gtest/gtest.h>

namespace {

// lda R1,7 ; st R1,$40 ; lda R1,8 ; st R1,$30 ; st R1,$40 ; lda R1,9 ; halt
const std::initializer_list<int> storeTwice = {0xB107, 0xA140, 0xB108, 0xA130, 0xA140, 0xB109, 0x0000};

class Watch : public ::testing::Test {
protected:
    CoreRig rig;
    Machine& m = rig.machine;

    // Both `pc` and `currentpc` must name the word after the store, which is fetched but not yet
    // executed: the store at 1 stops at 2.
    void expectStoppedAt(int address)
    {
        EXPECT_FALSE(m.running());
        EXPECT_EQ(rig.switches.run, SwitchPort::middle);
        EXPECT_EQ(m.pc(), address);
        EXPECT_EQ(m.currentpc(), address);
        EXPECT_EQ(m.ir(), m.cell(address).word) << "the next word is fetched";
    }
};

TEST_F(Watch, ARunStopsAfterEachWriteOfTheWatchedCellOnly)
{
    rig.place(storeTwice);
    m.setWatchMark(0x40, true);
    rig.standAt(0);

    rig.runToStop();
    expectStoppedAt(2);
    EXPECT_EQ(m.cell(0x40).word, 7);
    EXPECT_EQ(m.message(), "Stopped on Watch: 40 written by 1: A140");

    rig.runToStop(); // the store into 30 passes
    expectStoppedAt(5);
    EXPECT_EQ(m.cell(0x30).word, 8);
    EXPECT_EQ(m.message(), "Stopped on Watch: 40 written by 4: A140");

    rig.runToStop();
    EXPECT_EQ(m.message(), "Halt");
    // The count runs on through both stops: the six words at 0 to 5 are counted and the halt at 6
    // is not.
    EXPECT_EQ(m.runcount(), 6);
    EXPECT_EQ(m.reg(1), 9);
}

TEST_F(Watch, TheMessageNamesLabels)
{
    rig.place(storeTwice);
    m.setLabel(0x40, "count");
    m.setLabel(0x01, "keep");
    m.setWatchMark(0x40, true);
    rig.standAt(0);
    rig.runToStop();
    EXPECT_EQ(m.message(), "Stopped on Watch: 40 [count] written by 1 [keep]: A140");
}

TEST_F(Watch, TheWriteIsToldBeforeAMarkOnTheNextWord)
{
    rig.place(storeTwice);
    m.setWatchMark(0x40, true);
    // Word 2 is where the watch stop lands anyway, so both reasons to stop meet there and the
    // message shows which one is told.
    m.setBreakMark(2, true);
    rig.standAt(0);
    rig.runToStop();
    expectStoppedAt(2);
    EXPECT_EQ(m.message(), "Stopped on Watch: 40 written by 1: A140");
}

TEST_F(Watch, StepAndACellNoLongerWatchedDoNotStop)
{
    rig.place(storeTwice);
    m.setWatchMark(0x40, true);
    rig.standAt(0);
    // The second step runs the store at 1 into the watched cell, and the message line still gets
    // the description of the word at 2.
    rig.step();
    rig.step();
    EXPECT_EQ(m.message(), m.description(0xB108)) << "STEP describes the next word as ever";

    m.setWatchMark(0x40, false);
    rig.standAt(0);
    rig.runToStop();
    EXPECT_EQ(m.message(), "Halt");
}

TEST_F(Watch, ClearingMemoryEndsEveryWatch)
{
    m.setWatchMark(0x40, true);
    // The program is placed only after the clear, which would wipe it too; its stores at 1 and 4
    // then show that the mark is gone.
    rig.clearMemory();
    EXPECT_FALSE(m.cell(0x40).watched);
    rig.place(storeTwice);
    rig.standAt(0);
    rig.runToStop();
    EXPECT_EQ(m.message(), "Halt");
}

TEST_F(Watch, StepBackUndoesTheWriteAndTheRunStopsThereAgain)
{
    // History is on before the run, so that the store at 1 is recorded for stepBack to undo.
    m.history().enable(true);
    rig.place(storeTwice);
    m.setWatchMark(0x40, true);
    rig.standAt(0);
    rig.runToStop();
    ASSERT_EQ(m.currentpc(), 2);

    ASSERT_TRUE(m.stepBack());
    EXPECT_EQ(m.currentpc(), 1);
    EXPECT_FALSE(m.cell(0x40).shown);
    EXPECT_EQ(m.cell(0x40).word, 0);
    EXPECT_TRUE(m.cell(0x40).watched) << "the mark is the student's, not the program's";

    // This run starts on the store at 1 itself, since the undo moved the position from 2 back to
    // it.
    rig.runToStop();
    expectStoppedAt(2);
    EXPECT_EQ(m.message(), "Stopped on Watch: 40 written by 1: A140");
}

// A runner of ticks that draws nothing goes the ordinary way while a cell is watched, so it
// stops where ticks one by one stop.
TEST_F(Watch, RunsOfTicksStopWhereSingleTicksStop)
{
    rig.place(storeTwice);
    m.setWatchMark(0x40, true);
    rig.standAt(0);
    // The switch is put down by hand, as runToStop is not used here; expectStoppedAt then needs
    // the stop to have moved it back to the middle.
    rig.switches.run = SwitchPort::down;
    m.stub("RUN");
    runOn(m, 100, Pace::inRuns);
    expectStoppedAt(2);
    EXPECT_EQ(m.message(), "Stopped on Watch: 40 written by 1: A140");
}

} // namespace
