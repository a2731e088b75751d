// The run-time checks: each mistake stops a run where it happens, with its sentence; a clean
// program runs through; switched off, nothing is checked.

#include "coreRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CheckCase {
    const char* name;
    std::vector<int> program;
    int stopsAt;
    std::string sentence;
};

class RunChecks : public ::testing::TestWithParam<CheckCase> {
protected:
    CoreRig rig;
    Machine& m = rig.machine;

    // A program as a load leaves it: memory cleared and filled, registers cleared, PC at 0.
    void load(const std::vector<int>& words)
    {
        rig.clearMemory();
        for (std::size_t a = 0; a < words.size(); ++a)
            m.storeWord(static_cast<int>(a), static_cast<Word>(words[a]));
        rig.zero();
    }
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

TEST_P(RunChecks, StopsWhereTheMistakeIsAndTheNextRunLetsItThrough)
{
    const CheckCase& c = GetParam();
    m.setRunChecks(true);
    load(c.program);
    rig.runToStop();
    EXPECT_FALSE(m.running());
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(m.currentpc(), c.stopsAt);
    EXPECT_EQ(m.message(), c.sentence);

    const long long runs = m.runcount();
    rig.runToStop();
    if (m.ir() == 0) {
        EXPECT_EQ(m.runcount(), runs + 1) << "the empty word halts the next RUN at its first tick";
    } else {
        EXPECT_NE(m.message(), c.sentence) << "the word checked runs at the next RUN";
        EXPECT_GT(m.runcount(), runs + 1);
    }
}

TEST_P(RunChecks, OffNothingIsChecked)
{
    const CheckCase& c = GetParam();
    load(c.program);
    rig.runToStop();
    EXPECT_EQ(m.message(), "Halt");
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, RunChecks,
    ::testing::Values(
        // add R3=R1+R2 with nothing in REG-1 or REG-2
        CheckCase{"register", {0xB203, 0x1312, 0x0000}, 1, "Check: REG-1 is read before anything wrote it"},
        // st R4,$20 before REG-4 holds anything
        CheckCase{"stored register", {0xA420, 0x0000}, 0, "Check: REG-4 is read before anything wrote it"},
        // ld R1,[40] from a cell nothing filled
        CheckCase{"cell", {0xB101, 0x9140, 0x0000}, 1, "Check: 40 is read before anything wrote it"},
        // ld R2,[R1+R1]: the indexed cell 06, empty
        CheckCase{"indexed cell", {0xB103, 0x9A11, 0x0000}, 1, "Check: 6 is read before anything wrote it"},
        // jmp 30 into nothing
        CheckCase{"empty jump", {0x5030}, 0x30, "Check: jumped into 30, which the load left empty"},
        // ld R1,[04] ; st R1,$02 over the halt ; the stored word is then run
        CheckCase{"data", {0x9104, 0xA102, 0x0000, 0x0000, 0xB107}, 2,
                  "Check: running into data, the word at 2 was stored by the program"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(RunChecksClean, ACleanProgramRunsToItsHalt)
{
    CoreRig rig;
    rig.machine.setRunChecks(true);
    rig.clearMemory();
    rig.place({0xB105, 0xB203, 0x1312, 0xA320, 0x9420, 0x0000});
    rig.zero();
    rig.runToStop();
    EXPECT_EQ(rig.machine.message(), "Halt");
    EXPECT_EQ(rig.machine.reg(4), 8);
}

TEST(RunChecksClean, SwitchedOnLateWhatHoldsAWordCountsAsWritten)
{
    CoreRig rig;
    rig.place({0xB105, 0x1311, 0x9140, 0x0000});
    rig.place({0x0001}, 0x40);
    rig.zero();
    rig.step(); // REG-1 := 5
    rig.machine.setRunChecks(true);
    rig.runToStop();
    EXPECT_EQ(rig.machine.message(), "Halt");
    EXPECT_EQ(rig.machine.reg(3), 10);
}

} // namespace
