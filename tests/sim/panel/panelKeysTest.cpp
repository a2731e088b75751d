// The front panel from the keyboard: real key presses on the main window and the memory map,
// reaching the panel through the canvas that has the focus.

#include "simulatorRig.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

class PanelKeysTest : public ::testing::Test {
protected:
    PanelKeysTest()
    {
        // lda REG-1,5 ; add REG-2 = REG-1 + REG-1 ; st REG-2 -> 40 ; jmp 1
        for (const auto& [address, word] : {std::pair{0, 0xB105}, {1, 0x1211}, {2, 0xA240}, {3, 0x5001}})
            core.storeWord(address, static_cast<Word>(word));
        core.clr_registers(); // a new history, standing at 0
    }

    // A key as the keyboard delivers it: to the widget with the focus, whose window takes what
    // the canvas does not use.
    void type(int code, QWidget* where = nullptr, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = where ? where : rig.sim->keyView;
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers);
        QCoreApplication::sendEvent(target, &release);
    }

    // A key held down: its press, `repeats` auto-repeated presses as the keyboard sends them at
    // its repeat rate, and the release.
    void hold(int code, int repeats)
    {
        QWidget* target = rig.sim->keyView;
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        for (int i = 0; i < repeats; ++i) {
            QKeyEvent again(QEvent::KeyPress, code, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(target, &again);
        }
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    SimulatorRig rig;
    Machine& core = rig.machine();
    MachineView& view = rig.view();
};

TEST_F(PanelKeysTest, F7StepsAndF8StepsBackToWhereItWas)
{
    type(Qt::Key_F7);
    type(Qt::Key_F7);
    type(Qt::Key_F7); // st: cell 40 gets 000A
    EXPECT_EQ(core.reg(2), 10);
    EXPECT_EQ(core.cell(0x40).word, 10);
    EXPECT_EQ(view.pc->get_bits(), 3);
    EXPECT_EQ(rig.sim->operWindow->windowTitle(), QStringLiteral("Instructions:3 Jumps:0"));

    type(Qt::Key_F8);
    EXPECT_EQ(core.cell(0x40).word, 0);
    EXPECT_FALSE(view.memory[0x40]->textShown());
    EXPECT_EQ(view.pc->get_bits(), 2);
    EXPECT_EQ(view.ir->get_bits(), 0xA240);
    EXPECT_TRUE(view.memory[2]->underlineShown());
    EXPECT_EQ(view.message.text(), "Store REG-2 to memory location 40");
    EXPECT_EQ(rig.sim->operWindow->windowTitle(), QStringLiteral("Instructions:2 Jumps:0"));

    type(Qt::Key_F7); // the same instruction again
    EXPECT_EQ(core.cell(0x40).word, 10);
    EXPECT_EQ(view.pc->get_bits(), 3);

    for (int i = 0; i < 3; ++i)
        type(Qt::Key_F8);
    EXPECT_EQ(view.reg(1).get_bits(), 0);
    EXPECT_EQ(view.reg(2).get_bits(), 0);
    EXPECT_EQ(view.pc->get_bits(), 0);
    type(Qt::Key_F8);
    EXPECT_EQ(view.message.text(), "Nothing to step back to");
    EXPECT_EQ(view.pc->get_bits(), 0);
}

TEST_F(PanelKeysTest, F5RunsAndStopsAsTheRunKeyDoesAndF8WaitsForTheStop)
{
    key& runStep = rig.panel().runStepKey();
    type(Qt::Key_F5);
    EXPECT_EQ(runStep.state, key::down);
    EXPECT_TRUE(core.running());
    const long long counted = core.runcount();
    type(Qt::Key_F8); // nothing during a run
    EXPECT_EQ(core.runcount(), counted);

    type(Qt::Key_F5);
    EXPECT_EQ(runStep.state, key::middle);
    core.tick(); // the run's next tick sees the key in the middle
    rig.sim->cancelTick();
    EXPECT_FALSE(core.running());
    EXPECT_EQ(view.message.text(), "Halt");

    // Every instruction of the run can be stepped back over, the jumps too.
    const long long ran = core.runcount();
    type(Qt::Key_F8);
    EXPECT_EQ(core.runcount(), ran - 1);
}

TEST_F(PanelKeysTest, TheMemoryMapTakesTheKeysAndF6TurnsSlowOnAndOff)
{
    type(Qt::Key_F7, rig.sim->memoryView);
    EXPECT_EQ(core.reg(1), 5);
    type(Qt::Key_F6, rig.sim->memoryView);
    EXPECT_EQ(rig.panel().brkSlowKey().state, key::down);
    type(Qt::Key_F6);
    EXPECT_EQ(rig.panel().brkSlowKey().state, key::middle);
}

TEST_F(PanelKeysTest, HoldingF7OrF8StepsOnAtTheKeyRepeatRate)
{
    hold(Qt::Key_F7, 5); // three words to jmp 1, then round the loop
    EXPECT_EQ(core.runcount(), 6);
    EXPECT_EQ(rig.sim->operWindow->windowTitle(), QStringLiteral("Instructions:6 Jumps:1"));
    hold(Qt::Key_F8, 3);
    EXPECT_EQ(core.runcount(), 2);
    EXPECT_EQ(view.pc->get_bits(), 2);
}

TEST_F(PanelKeysTest, HoldingF5OrF6ActsOnceAPress)
{
    hold(Qt::Key_F6, 4);
    EXPECT_EQ(rig.panel().brkSlowKey().state, key::down);
    hold(Qt::Key_F5, 3);
    EXPECT_EQ(rig.panel().runStepKey().state, key::down);
    EXPECT_TRUE(core.running());
}

// The run's ticks fired by the test, as the timer would fire them, until the run stops.
void finishRun(Machine& core, Simulator& sim)
{
    for (int i = 0; i < 1000 && core.running(); ++i)
        core.tick();
    sim.cancelTick();
}

TEST_F(PanelKeysTest, F10StepsOverACallAndShiftF11StepsOutOfOne)
{
    // 3: jlk REG-0,10 ; 10: lda REG-3,3 ; 11: st REG-3 -> 41 ; 12: jmpi REG-0 (REG-F is 0)
    for (const auto& [address, word] : {std::pair{3, 0x8010}, {0x10, 0xB303}, {0x11, 0xA341}, {0x12, 0x580F}})
        core.storeWord(address, static_cast<Word>(word));
    core.clr_registers();
    type(Qt::Key_F10); // not a call: a step
    EXPECT_FALSE(core.running());
    EXPECT_EQ(view.pc->get_bits(), 1);
    type(Qt::Key_F7);
    type(Qt::Key_F7);
    ASSERT_EQ(view.ir->get_bits(), 0x8010);
    type(Qt::Key_F10);
    EXPECT_TRUE(core.running());
    finishRun(core, *rig.sim);
    EXPECT_EQ(view.pc->get_bits(), 4);
    EXPECT_EQ(core.cell(0x41).word, 3);
    EXPECT_EQ(rig.panel().runStepKey().state, key::middle);

    // Back into the call with F8, then out of it again.
    type(Qt::Key_F8);
    type(Qt::Key_F8);
    ASSERT_EQ(view.pc->get_bits(), 0x11);
    EXPECT_EQ(core.cell(0x41).word, 0);
    type(Qt::Key_F11, nullptr, Qt::ShiftModifier);
    finishRun(core, *rig.sim);
    EXPECT_EQ(view.pc->get_bits(), 4);
    EXPECT_EQ(core.cell(0x41).word, 3);

    type(Qt::Key_F11, nullptr, Qt::ShiftModifier); // outside any call
    EXPECT_FALSE(core.running());
    EXPECT_EQ(view.message.text(), PanelKeys::noCallToLeave);
}

TEST_F(PanelKeysTest, F1ListsEveryKey)
{
    type(Qt::Key_F1);
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_EQ(rig.dialogs.asked[0].title, QStringLiteral("Keys"));
    for (const PanelKeys::Binding& binding : PanelKeys::bindings())
        EXPECT_TRUE(rig.dialogs.asked[0].text.contains(QLatin1String(binding.name))) << binding.name;
}

TEST_F(PanelKeysTest, OtherKeysAreLeftAlone)
{
    type(Qt::Key_A);
    type(Qt::Key_F2);
    EXPECT_EQ(core.runcount(), 0);
    EXPECT_TRUE(rig.dialogs.asked.empty());
}

} // namespace
