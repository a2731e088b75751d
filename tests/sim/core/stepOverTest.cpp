// Step over, step out and run to: a call run whole, nested calls inside it, a run to an
// address, the stops that end such a run early, and stepping back through what it ran.

#include "coreRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// A call from 1 to 10 that makes a call of its own to 20; both return through jmpi with
// REG-F at 0.
struct CallRig : CoreRig {
    CallRig()
    {
        machine.history().enable(true);
        place({0xB105, 0x8010, 0xB207, 0x0000});     // lda REG-1,5 ; jlk REG-0,10 ; lda REG-2,7 ; hlt
        place({0xB303, 0x8420, 0x580F}, 0x10);       // lda REG-3,3 ; jlk REG-4,20 ; jmpi REG-0
        place({0xB606, 0x584F}, 0x20);               // lda REG-6,6 ; jmpi REG-4
        zero();
        switches.run = SwitchPort::middle;
    }
    // Every tick the run asks for fired until it stops.
    void finish()
    {
        for (int i = 0; i < 1000 && fireTick(); ++i) {
        }
    }
};

TEST(StepOver, RunsTheCallWholeAndStopsOnTheWordAfterIt)
{
    CallRig rig;
    Machine& m = rig.machine;
    rig.step();
    m.stepOver();
    rig.finish();
    EXPECT_FALSE(m.running());
    EXPECT_EQ(m.pc(), 2);
    EXPECT_EQ(m.ir(), 0xB207);
    EXPECT_EQ(m.reg(3), 3);
    EXPECT_EQ(m.reg(6), 6);
    EXPECT_EQ(m.reg(2), 0);
    EXPECT_EQ(m.runcount(), 7);
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(m.message(), m.description(0xB207));
}

TEST(StepOver, OnAnyOtherWordIsAStep)
{
    CallRig rig;
    Machine& m = rig.machine;
    m.stepOver();
    EXPECT_FALSE(m.running());
    EXPECT_EQ(m.pc(), 1);
    EXPECT_EQ(m.reg(1), 5);
    EXPECT_EQ(m.runcount(), 1);
}

TEST(StepOut, RunsUntilTheCallItStandsInReturns)
{
    CallRig rig;
    Machine& m = rig.machine;
    rig.step();
    rig.step(); // into the call
    rig.step(); // lda REG-3,3
    ASSERT_EQ(m.pc(), 0x11);
    EXPECT_EQ(m.openCallReturn(), 2);
    ASSERT_TRUE(m.stepOut());
    rig.finish();
    EXPECT_FALSE(m.running());
    EXPECT_EQ(m.pc(), 2);
    EXPECT_EQ(m.reg(6), 6);
    EXPECT_EQ(m.reg(2), 0);
}

TEST(StepOut, FromTheInnerCallReturnsToTheOuterOne)
{
    CallRig rig;
    Machine& m = rig.machine;
    for (int i = 0; i < 5; ++i)
        rig.step(); // lda, jlk, lda, jlk, lda REG-6,6: at the inner call's jmpi
    ASSERT_EQ(m.pc(), 0x21);
    ASSERT_TRUE(m.stepOut());
    rig.finish();
    EXPECT_EQ(m.pc(), 0x12);
    // Out again: the outer call, whose inner call has returned.
    EXPECT_EQ(m.openCallReturn(), 2);
}

TEST(StepOut, WithNoOpenCallDoesNothing)
{
    CallRig rig;
    Machine& m = rig.machine;
    rig.step();
    EXPECT_FALSE(m.stepOut());
    EXPECT_FALSE(m.running());
    EXPECT_EQ(m.pc(), 1);
    // After a whole call the PC is outside it again.
    m.stepOver();
    rig.finish();
    EXPECT_FALSE(m.stepOut());
}

struct EarlyStop {
    const char* name;
    std::function<void(CallRig&)> arm;
    int pc;
    std::string message;
};

class StepOverStops : public ::testing::TestWithParam<EarlyStop> {};

TEST_P(StepOverStops, EndTheRunEarly)
{
    CallRig rig;
    Machine& m = rig.machine;
    rig.step();
    GetParam().arm(rig);
    m.stepOver();
    rig.finish();
    EXPECT_FALSE(m.running());
    EXPECT_EQ(m.pc(), GetParam().pc);
    EXPECT_EQ(m.message(), GetParam().message);
    // Once stopped, nothing is left of the run: RUN then runs on as any run.
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StepOverStops,
    ::testing::Values(
        EarlyStop{"RegisterBreak", [](CallRig& r) { r.armBreak(6, 6); }, 0x21, "Stopped on Break"},
        EarlyStop{"MemoryBreakMark", [](CallRig& r) { r.machine.setBreakMark(0x20, true); }, 0x20,
                  "Load REG-6 with 6"},
        EarlyStop{"IllegalWord", [](CallRig& r) { r.machine.storeWord(0x20, 0x0123); }, 0x20, "Illegal Instruction"},
        EarlyStop{"HaltWord", [](CallRig& r) { r.machine.storeWord(0x20, 0x0000); }, 0x20, "Halt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StepOver, IsSteppedBackInstructionByInstruction)
{
    CallRig rig;
    Machine& m = rig.machine;
    rig.step();
    m.stepOver();
    rig.finish();
    ASSERT_EQ(m.pc(), 2);
    for (const int pc : {0x12, 0x21, 0x20, 0x11, 0x10, 1}) {
        ASSERT_TRUE(m.stepBack());
        EXPECT_EQ(m.pc(), pc);
    }
    EXPECT_EQ(m.reg(3), 0);
    EXPECT_EQ(m.reg(6), 0);
    EXPECT_EQ(m.runcount(), 1);
}

struct RunToCase {
    const char* name;
    int address;
    std::function<void(CallRig&)> before;
    int pc;
    std::optional<std::string> message; // none: the description of the word the run stopped before
};

class RunTo : public ::testing::TestWithParam<RunToCase> {};

TEST_P(RunTo, StopsWhereThePcReachesTheAddressOrEarlier)
{
    CallRig rig;
    Machine& m = rig.machine;
    GetParam().before(rig);
    m.runTo(GetParam().address);
    rig.finish();
    EXPECT_FALSE(m.running());
    EXPECT_EQ(m.pc(), GetParam().pc);
    EXPECT_EQ(m.message(), GetParam().message.value_or(m.description(m.ir())));
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, RunTo,
    ::testing::Values(
        RunToCase{"IntoTheInnerCall", 0x21, [](CallRig&) {}, 0x21, std::nullopt},
        RunToCase{"MemoryBreakMarkBefore", 0x21, [](CallRig& r) { r.machine.setBreakMark(0x11, true); }, 0x11, std::nullopt},
        RunToCase{"NeverReachedEndsAtTheHalt", 0x30, [](CallRig&) {}, 3, "Halt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunTo, IsForOneRunOnly)
{
    CallRig rig;
    Machine& m = rig.machine;
    m.runTo(0x20);
    rig.finish();
    ASSERT_EQ(m.pc(), 0x20);
    // RUN goes on past the address, which keeps no mark, the next time the PC reaches it too.
    m.storeWord(3, 0x5010); // jmp 10: the call's word comes round again
    rig.pressRun();
    for (int i = 0; i < 12 && rig.fireTick(); ++i) {
    }
    EXPECT_TRUE(m.running());
    EXPECT_FALSE(m.cell(0x20).breakset);
}

} // namespace
