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
    void type(int code, QWidget* where = nullptr)
    {
        QWidget* target = where ? where : rig.sim->keyView->viewport();
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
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
