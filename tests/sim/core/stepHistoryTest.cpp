// Stepping back: every kind of instruction undone, the bound on what is kept, and what starts
// a new history.

#include "coreRig.h"

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;
using State = std::vector<std::string>;

// Everything a step can change, one line each, so a failed comparison names what differs.
State snapshot(const Machine& m)
{
    State s;
    for (int n = 0; n < Machine::registerCount; ++n) {
        std::string line = "REG-" + hexNumber(static_cast<unsigned>(n)) + '=' + hex4(m.reg(n));
        if (m.breakLampLit(n))
            line += " lamp";
        if (const auto value = m.breakValue(n))
            line += " break " + hex4(*value);
        s.push_back(line);
    }
    for (int a = 0; a < Machine::memorySize; ++a) {
        const Machine::Cell& cell = m.cell(a);
        if (cell.word != 0 || cell.shown || cell.breakset)
            s.push_back("cell " + hex4(static_cast<Word>(a)) + '=' + hex4(cell.word) + (cell.shown ? " shown" : "") +
                        (cell.breakset ? " marked" : ""));
    }
    s.push_back("pc=" + hex4(m.pc()) + " currentpc=" + std::to_string(m.currentpc()) +
                " location=" + std::to_string(m.memoryLocation()) + (m.pcUnderlined() ? " underlined" : ""));
    s.push_back("ir=" + hex4(m.ir()) + (m.jumped() ? " jumped" : ""));
    s.push_back("runcount=" + std::to_string(m.runcount()) + " jumpcount=" + std::to_string(m.jumpcount()));
    s.push_back("break rows=" + hex4(m.databreaklamps()) + " reg " + std::to_string(m.regbreaklamps()) +
                (m.stoponbreak() ? " shown" : "") +
                (m.breakreg() ? " breakreg " + std::to_string(*m.breakreg()) : ""));
    s.push_back("message=" + m.message() + " colour=" + m.messageColour());
    return s;
}

bool holds(const State& state, const std::string& line)
{
    return std::find(state.begin(), state.end(), line) != state.end();
}

class HistoryObserver : public MachineObserver {
public:
    void historyReset() override { ++resets; }
    int resets = 0;
};

struct UndoCase {
    const char* name;
    int word; // the instruction, standing at 10
    const char* shows; // a snapshot line the instruction brings about
    Pairs regs = {};
    Pairs cells = {};
    bool run = false; // by RUN rather than STEP; the cells must stop the run after it
    std::optional<std::pair<int, int>> brk = {}; // armed with the BRK key before
    SwitchPort::Position brkSlow = SwitchPort::up; // where the BRK/SLOW key is left
};

class Undo : public ::testing::TestWithParam<UndoCase> {};

TEST_P(Undo, StepBackReturnsTheMachineAsItWas)
{
    const UndoCase& c = GetParam();
    CoreRig rig;
    Machine& m = rig.machine;
    m.history().enable(true);
    for (auto [n, v] : c.regs)
        m.setRegister(n, v);
    for (auto [a, w] : c.cells)
        rig.place({w}, a);
    rig.place({c.word}, 0x10);
    rig.standAt(0x10);
    if (c.brk)
        rig.armBreak(c.brk->first, c.brk->second);
    rig.switches.brk = c.brkSlow;

    const State before = snapshot(m);
    if (c.run)
        rig.runToStop();
    else
        rig.step();
    const State after = snapshot(m);
    ASSERT_FALSE(holds(before, c.shows)) << c.shows;
    ASSERT_TRUE(holds(after, c.shows)) << c.shows;
    EXPECT_EQ(m.history().size(), 1u);

    ASSERT_TRUE(m.stepBack());
    EXPECT_EQ(snapshot(m), before);
    EXPECT_EQ(m.history().size(), 0u);
    EXPECT_FALSE(m.stepBack());
    EXPECT_EQ(snapshot(m), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Undo,
    ::testing::Values(
        UndoCase{"register_write", 0x1123, "REG-1=0007", {{2, 3}, {3, 4}}},
        UndoCase{"st_into_an_empty_cell", 0xA305, "cell 0005=00AB shown", {{3, 0xAB}}},
        UndoCase{"st_over_a_word", 0xA305, "cell 0005=00AB shown", {{3, 0xAB}}, {{5, 0x1234}}},
        UndoCase{"jmp", 0x501A, "runcount=1 jumpcount=1"},
        UndoCase{"jp_taken", 0x6120, "pc=0020 currentpc=32 location=32 underlined", {{1, 1}}},
        UndoCase{"jp_not_taken", 0x6120, "pc=0011 currentpc=17 location=17 underlined", {{1, 0x8000}}},
        UndoCase{"jlk", 0x8240, "REG-2=0011", {}, {}},
        UndoCase{"djnz_taken", 0x7130, "REG-1=0004", {{1, 5}}},
        UndoCase{"djnz_to_zero", 0x7130, "REG-1=0000", {{1, 1}}},
        UndoCase{"djnz_indexed_by_its_own_register", 0x7911, "pc=000A currentpc=10 location=10 underlined", {{1, 5}}},
        UndoCase{"ld", 0x9305, "REG-3=ABCD", {}, {{5, 0xABCD}}},
        UndoCase{"illegal_word_passed_over", 0x0FFF, "pc=0011 currentpc=17 location=17 underlined"},
        UndoCase{"register_break_hit_by_step", 0xB105, "REG-1=0005 lamp break 0005", {}, {}, false, {{1, 5}}},
        UndoCase{"register_break_hit_by_run", 0xB105, "REG-1=0005 lamp break 0005", {}, {}, true, {{1, 5}}},
        // With the key in the middle a step ends an armed break before it runs.
        UndoCase{"break_ended_by_a_step", 0xB103, "REG-1=0003", {}, {}, false, {{1, 5}}, SwitchPort::middle},
        // SLOW clears the break rows at the tick.
        UndoCase{"break_rows_cleared_by_a_slow_tick", 0xB105, "break rows=0000 reg 0 breakreg 2", {}, {{0x11, 0x0FFF}},
                 true, {{2, 9}}, SwitchPort::down}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh machine shows no PC underline until something places the counter; stepping back
// over the first step hides it again.
TEST(StepBack, HidesThePcUnderlineAgain)
{
    CoreRig rig;
    Machine& m = rig.machine;
    m.history().enable(true);
    m.rewrite_cell(0, 0xB105); // under the counter: the instruction register follows it
    ASSERT_EQ(m.ir(), 0xB105);
    ASSERT_FALSE(m.pcUnderlined());
    m.decode_ram(0); // the message line as stepping back leaves it: the word under the counter
    const State before = snapshot(m);
    rig.step();
    EXPECT_TRUE(m.pcUnderlined());
    ASSERT_TRUE(m.stepBack());
    EXPECT_FALSE(m.pcUnderlined());
    EXPECT_EQ(snapshot(m), before);
}

// lda R1,3 ; djnz R1 -> 1 (three times round) ; st R1 -> 20 ; halt
const std::initializer_list<int> loopProgram = {0xB103, 0x7101, 0xA120, 0x0000};

// Each step back returns to the state before the step it undoes, in turn, with the counters.
TEST(StepBack, WalksBackThroughEveryStep)
{
    CoreRig rig;
    Machine& m = rig.machine;
    m.history().enable(true);
    rig.place(loopProgram);
    rig.standAt(0);
    std::vector<State> states{snapshot(m)};
    for (int i = 0; i < 5; ++i) {
        rig.step();
        states.push_back(snapshot(m));
    }
    ASSERT_EQ(m.cell(0x20).word, 0);
    ASSERT_TRUE(m.cell(0x20).shown);
    EXPECT_EQ(m.history().size(), 5u);
    for (int i = 4; i >= 0; --i) {
        ASSERT_TRUE(m.stepBack()) << i;
        EXPECT_EQ(snapshot(m), states[static_cast<std::size_t>(i)]) << "back to step " << i;
        if (i == 1) {
            EXPECT_EQ(m.operTitle(), "Instructions:1 Jumps:0");
        }
        if (i == 3) {
            EXPECT_EQ(m.operTitle(), "Instructions:3 Jumps:2");
        }
    }
    EXPECT_FALSE(m.stepBack());
}

// A run's ticks are steps too: stepping back after a run passes through the states that
// stepping the same program went through.
TEST(StepBack, ARunStepsBackThroughTheStatesOfSteps)
{
    CoreRig stepped, ran;
    stepped.place(loopProgram);
    ran.place(loopProgram);
    stepped.standAt(0);
    ran.standAt(0);
    std::vector<State> states{snapshot(stepped.machine)};
    for (int i = 0; i < 5; ++i) {
        stepped.step();
        states.push_back(snapshot(stepped.machine));
    }

    ran.machine.history().enable(true);
    ran.runToStop();
    ASSERT_EQ(ran.machine.message(), "Halt");
    EXPECT_EQ(ran.machine.history().size(), 5u) << "the halting tick executes nothing";
    for (int i = 4; i >= 0; --i) {
        ASSERT_TRUE(ran.machine.stepBack()) << i;
        EXPECT_EQ(snapshot(ran.machine), states[static_cast<std::size_t>(i)]) << "back to step " << i;
    }
}

TEST(StepBack, TheLimitForgetsTheOldestSteps)
{
    CoreRig rig;
    Machine& m = rig.machine;
    m.history() = StepHistory(3);
    m.history().enable(true);
    EXPECT_EQ(m.history().capacity(), 3u);
    m.setRegister(2, 1);
    rig.place({0x1112, 0x1112, 0x1112, 0x1112, 0x1112, 0x0000}); // REG-1 += REG-2, five times
    rig.standAt(0);
    std::vector<State> states{snapshot(m)};
    for (int i = 0; i < 5; ++i) {
        rig.step();
        states.push_back(snapshot(m));
    }
    EXPECT_EQ(m.history().size(), 3u);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m.stepBack());
    EXPECT_EQ(snapshot(m), states[2]);
    EXPECT_EQ(m.reg(1), 2);
    EXPECT_FALSE(m.stepBack());
    EXPECT_EQ(snapshot(m), states[2]);
}

// The history as the panel keeps it: a long run can be stepped back through at least its last
// 10,000 instructions, in a few megabytes at most.
TEST(StepBack, ALongRunKeepsItsLast10000StepsInAFewMegabytes)
{
    CoreRig rig;
    Machine& m = rig.machine;
    m.history().enable(true);
    EXPECT_GE(m.history().capacity(), 10000u);
    EXPECT_LE(m.history().capacity() * StepHistory::bytesPerStep(), 8u << 20);
    rig.place({0xB107, 0x1212, 0xA230, 0x5001}); // REG-2 += 7 and stored at 30, for ever
    rig.standAt(0);
    rig.switches.run = SwitchPort::down;
    // What each executed instruction left: REG-2, the word at 30 and the program counter.
    std::vector<std::tuple<Word, Word, Word>> after;
    m.stub("RUN");
    after.emplace_back(m.reg(2), m.cell(0x30).word, m.pc());
    while (after.size() < 20000 && m.running()) {
        m.tick();
        after.emplace_back(m.reg(2), m.cell(0x30).word, m.pc());
    }
    ASSERT_TRUE(m.running());
    m.stopRun();
    for (int back = 1; back <= 10000; ++back) {
        ASSERT_TRUE(m.stepBack()) << back;
        if (back % 2500 == 0) {
            EXPECT_EQ(std::make_tuple(m.reg(2), m.cell(0x30).word, m.pc()), after[after.size() - 1 - back]) << back;
        }
    }
}

struct NewHistoryCase {
    const char* name;
    void (*action)(CoreRig&);
};

class NewHistory : public ::testing::TestWithParam<NewHistoryCase> {};

TEST_P(NewHistory, NothingBeforeItCanBeSteppedBackInto)
{
    CoreRig rig;
    Machine& m = rig.machine;
    HistoryObserver observer;
    m.setObserver(&observer);
    m.history().enable(true);
    rig.place({0xB101, 0xB102, 0xB103});
    rig.standAt(0);
    rig.step();
    rig.step();
    ASSERT_EQ(m.history().size(), 2u);
    ASSERT_EQ(observer.resets, 0);

    GetParam().action(rig);
    EXPECT_EQ(m.history().size(), 0u);
    EXPECT_EQ(observer.resets, 1);
    const State after = snapshot(m);
    EXPECT_FALSE(m.stepBack());
    EXPECT_EQ(snapshot(m), after);
    EXPECT_TRUE(m.history().enabled()) << "the history starts again rather than switching off";
}

INSTANTIATE_TEST_SUITE_P(
    Actions, NewHistory,
    ::testing::Values(NewHistoryCase{"load",
                                     [](CoreRig& r) {
                                         r.writeFile("programs/p.vxh", "B105\n0000\n");
                                         r.machine.load_program("programs/p.vxh");
                                     }},
                      NewHistoryCase{"clr_memory", [](CoreRig& r) { r.machine.clr_memory(); }},
                      NewHistoryCase{"clr_registers", [](CoreRig& r) { r.machine.clr_registers(); }},
                      NewHistoryCase{"move_pc", [](CoreRig& r) { r.machine.movePc(0); }},
                      NewHistoryCase{"rewrite_cell", [](CoreRig& r) { r.machine.rewrite_cell(5, 0x1234); }},
                      NewHistoryCase{"load_register", [](CoreRig& r) { r.machine.loadRegister(3, 7); }},
                      NewHistoryCase{"load_instruction", [](CoreRig& r) { r.machine.loadInstruction(0xB107); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StepBack, DoesNothingWhileRunning)
{
    CoreRig rig;
    Machine& m = rig.machine;
    m.history().enable(true);
    rig.place({0x5000}); // a jump to itself
    rig.standAt(0);
    rig.pressRun();
    ASSERT_TRUE(m.running());
    ASSERT_EQ(m.history().size(), 1u);
    const State during = snapshot(m);
    EXPECT_FALSE(m.stepBack());
    EXPECT_EQ(snapshot(m), during);
    EXPECT_EQ(m.history().size(), 1u);

    rig.switches.run = SwitchPort::middle;
    ASSERT_TRUE(rig.fireTick());
    ASSERT_FALSE(m.running());
    EXPECT_TRUE(m.stepBack());
    EXPECT_EQ(m.runcount(), 0);
}

TEST(StepBack, DoesNothingWithNothingRecorded)
{
    CoreRig rig;
    Machine& m = rig.machine;
    rig.place({0xB105, 0xB206});
    rig.standAt(0);

    // Off, as it starts: steps are not recorded.
    rig.step();
    EXPECT_EQ(m.history().size(), 0u);
    State now = snapshot(m);
    EXPECT_FALSE(m.stepBack());
    EXPECT_EQ(snapshot(m), now);

    // On, with nothing stepped yet.
    m.history().enable(true);
    EXPECT_FALSE(m.stepBack());
    EXPECT_EQ(snapshot(m), now);

    // Switched off after a step: what was kept is dropped.
    rig.step();
    ASSERT_EQ(m.history().size(), 1u);
    m.history().enable(false);
    EXPECT_EQ(m.history().size(), 0u);
    now = snapshot(m);
    EXPECT_FALSE(m.stepBack());
    EXPECT_EQ(snapshot(m), now);
}

TEST(StepBack, AHaltWordRecordsNothing)
{
    CoreRig rig;
    Machine& m = rig.machine;
    m.history().enable(true);
    rig.place({0xB105, 0x0000});
    rig.standAt(0);
    rig.step();
    rig.step(); // 0000 in the instruction register
    EXPECT_EQ(m.history().size(), 1u);
    ASSERT_TRUE(m.stepBack());
    EXPECT_EQ(m.pc(), 0);
    EXPECT_EQ(m.reg(1), 0);
}

// A break armed with BRK after a step is not part of that step. Stepping back may keep it or
// undo it, but not halfway: dark break rows over a value that still stops the next run.
TEST(StepBack, LeavesABreakArmedAfterTheStepWhole)
{
    CoreRig rig;
    Machine& m = rig.machine;
    m.history().enable(true);
    rig.place({0xB101, 0xB307, 0x0000}); // the second word writes the break value
    rig.standAt(0);
    rig.step();
    rig.armBreak(3, 7);
    ASSERT_TRUE(m.stepBack());
    const bool stillShown = m.stoponbreak() && m.breakreg() == 3 && m.databreaklamps() == 7;
    EXPECT_TRUE(stillShown || !m.breakValue(3))
        << "break rows " << hex4(m.databreaklamps()) << ", REG-3's break value "
        << (m.breakValue(3) ? hex4(*m.breakValue(3)) : std::string("none"));
}

} // namespace

namespace {

// A run stopped on a register break, stepped back over: the lamps show the break armed, and
// the next step honours it, lighting REG-1's lamp on the same write.
TEST(StepBack, OverABreaksStopLeavesTheBreakTheLampsShow)
{
    CoreRig rig;
    Machine& m = rig.machine;
    m.history().enable(true);
    rig.place({0xB103, 0xB105, 0x5000}); // lda REG-1,3 ; lda REG-1,5 ; jmp 0
    rig.standAt(0);
    rig.armBreak(1, 5);
    rig.runToStop();
    ASSERT_EQ(m.message(), "Stopped on Break");
    ASSERT_EQ(rig.switches.brk, SwitchPort::middle);

    ASSERT_TRUE(m.stepBack());
    EXPECT_TRUE(m.stoponbreak());
    EXPECT_EQ(m.databreaklamps(), 5);
    EXPECT_EQ(rig.switches.brk, SwitchPort::up);
    EXPECT_FALSE(m.breakLampLit(1));

    rig.step(); // replayed: the stop as the run made it
    EXPECT_EQ(m.reg(1), 5);
    EXPECT_TRUE(m.breakLampLit(1));
    EXPECT_EQ(m.breakValue(1), Word{5});
    EXPECT_EQ(m.message(), "Stopped on Break");
    EXPECT_EQ(rig.switches.brk, SwitchPort::middle);

    // Run anew after a change (the history starts again), the step honours the break too.
    ASSERT_TRUE(m.stepBack());
    m.history().dropUndone();
    rig.step();
    EXPECT_TRUE(m.breakLampLit(1));
    EXPECT_EQ(m.breakValue(1), Word{5});
}

} // namespace
