// The panel's keys typed into each of the four windows, where the keyboard delivers them: to
// the widget with the focus, whose window takes what that widget does not use. In the OPER
// window the hex digits work the keypad.

#include "simulatorRig.h"

#include "application.h"
#include "desktopDevices/devices.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class KeysRig {
public:
    KeysRig()
    {
        // lda REG-1,5 ; add REG-2 = REG-1 + REG-1 ; halt
        for (const auto& [address, word] : {std::pair{0, 0xB105}, {1, 0x1211}})
            machine().storeWord(address, static_cast<Word>(word));
        machine().clr_registers();
        for (PanelWindow* window : {sim().mainWindow.get(), sim().editorWindow, sim().memoryMapWindow, sim().operWindow})
            window->show();
    }

    Simulator& sim() { return app.simulator(); }
    Machine& machine() { return *sim().machine; }
    Devices& devices() { return app.devices(); }
    QPlainTextEdit* source() { return sim().editorWindow->findChild<QPlainTextEdit*>(); }

    void type(QWidget* where, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QCoreApplication::sendEvent(where, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QCoreApplication::sendEvent(where, &release);
    }

    QTemporaryDir scratch;
    ScriptedDialogs dialogs;
    Application app{std::make_unique<Simulator>(Platform{QStringLiteral("Linux"), QStringLiteral("x86")},
                                                scratch.path(), dialogs, PanelImages::blank())};
};

// Where the focus is in each window: the widget the key is sent to.
struct Place {
    const char* name;
    std::function<QWidget*(KeysRig&)> focus;
};

const std::vector<Place> places = {
    {"Main", [](KeysRig& rig) -> QWidget* { return rig.sim().keyView; }},
    {"Editor", [](KeysRig& rig) -> QWidget* { return rig.source(); }},
    {"MemoryMap", [](KeysRig& rig) -> QWidget* { return rig.sim().memoryView; }},
    {"Oper", [](KeysRig& rig) -> QWidget* { return rig.devices().oper.operPanel; }},
};

// A key, what stands ready before it, and what it has done.
struct KeyCase {
    const char* name;
    int code;
    Qt::KeyboardModifiers modifiers;
    std::function<void(KeysRig&)> before;
    std::function<void(KeysRig&)> check;
};

void minimise(QWidget* window) { window->setWindowState(window->windowState() | Qt::WindowMinimized); }

void inFront(QWidget* window)
{
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
}

const std::vector<KeyCase> keyCases = {
    {"F1", Qt::Key_F1, Qt::NoModifier, {},
     [](KeysRig& rig) {
         ASSERT_EQ(rig.dialogs.asked.size(), 1u);
         EXPECT_EQ(rig.dialogs.asked[0].title, QStringLiteral("Keys"));
         for (const char* name : {"F2", "F3", "F4"})
             EXPECT_TRUE(rig.dialogs.asked[0].text.contains(QLatin1String(name))) << name;
     }},
    {"F2", Qt::Key_F2, Qt::NoModifier, [](KeysRig& rig) { minimise(rig.sim().editorWindow); },
     [](KeysRig& rig) { inFront(rig.sim().editorWindow); }},
    {"F3", Qt::Key_F3, Qt::NoModifier, [](KeysRig& rig) { minimise(rig.sim().memoryMapWindow); },
     [](KeysRig& rig) { inFront(rig.sim().memoryMapWindow); }},
    {"F4", Qt::Key_F4, Qt::NoModifier, [](KeysRig& rig) { minimise(rig.sim().operWindow); },
     [](KeysRig& rig) { inFront(rig.sim().operWindow); }},
    {"F5", Qt::Key_F5, Qt::NoModifier, {},
     [](KeysRig& rig) {
         EXPECT_EQ(rig.sim().keyPanel->runStepKey().state, key::down);
         EXPECT_TRUE(rig.machine().running());
         rig.sim().cancelTick();
     }},
    {"F6", Qt::Key_F6, Qt::NoModifier, {},
     [](KeysRig& rig) { EXPECT_EQ(rig.sim().keyPanel->brkSlowKey().state, key::down); }},
    {"F7", Qt::Key_F7, Qt::NoModifier, {},
     [](KeysRig& rig) {
         EXPECT_EQ(rig.machine().reg(1), 5);
         EXPECT_EQ(rig.machine().pc(), 1);
     }},
    {"F8", Qt::Key_F8, Qt::NoModifier, [](KeysRig& rig) { rig.sim().panelKeys->step(); },
     [](KeysRig& rig) {
         EXPECT_EQ(rig.machine().reg(1), 0);
         EXPECT_EQ(rig.machine().pc(), 0);
     }},
    {"F9", Qt::Key_F9, Qt::NoModifier, {},
     [](KeysRig& rig) { EXPECT_TRUE(rig.machine().cell(rig.machine().addressSwitches()).watched); }},
    {"F10", Qt::Key_F10, Qt::NoModifier, {}, [](KeysRig& rig) { EXPECT_EQ(rig.machine().pc(), 1); }},
    {"ShiftF11", Qt::Key_F11, Qt::ShiftModifier, {},
     [](KeysRig& rig) { EXPECT_EQ(rig.machine().message(), PanelKeys::noCallToLeave); }},
};

class KeysEverywhereTest : public ::testing::TestWithParam<std::tuple<Place, KeyCase>> {};

TEST_P(KeysEverywhereTest, TheKeyActsFromTheWindow)
{
    const auto& [place, keyCase] = GetParam();
    KeysRig rig;
    const QString source = QStringLiteral("lda r1,5\n");
    rig.source()->setPlainText(source);
    if (keyCase.before)
        keyCase.before(rig);
    rig.type(place.focus(rig), keyCase.code, keyCase.modifiers);
    keyCase.check(rig);
    EXPECT_EQ(rig.source()->toPlainText(), source); // a function key types nothing
}

INSTANTIATE_TEST_SUITE_P(, KeysEverywhereTest, ::testing::Combine(::testing::ValuesIn(places), ::testing::ValuesIn(keyCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Hex digits typed into the OPER window flick the keypad's keys: a read takes the four digits,
// in either case, as the pointer would give them.
TEST(OperKeysTest, HexDigitsTypeOnTheKeypad)
{
    KeysRig rig;
    std::vector<int> words;
    rig.devices().keypad.wordTyped = [&words](int word) { words.push_back(word); };
    rig.devices().keypad.begin_read();
    QWidget* oper = rig.devices().oper.operPanel;
    rig.type(oper, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    rig.type(oper, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    rig.type(oper, Qt::Key_2, Qt::KeypadModifier, QStringLiteral("2"));
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(rig.devices().oper.waitingShown());
    rig.type(rig.devices().oper.operView, Qt::Key_F, Qt::ShiftModifier, QStringLiteral("F"));
    EXPECT_EQ(words, std::vector<int>{0x1A2F});
    EXPECT_FALSE(rig.devices().oper.waitingShown());
    // Every key sprang back to the middle, as after the pointer's flick.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(rig.devices().oper.keyPosition(row, column), SwitchPort::middle);
}

// Keys that are no hex digit, a digit with Control held, and digits typed into another window
// leave the keypad alone; in the editor the digits are text.
TEST(OperKeysTest, OnlyHexDigitsInTheOperWindowReachTheKeypad)
{
    KeysRig rig;
    std::vector<int> words;
    rig.devices().keypad.wordTyped = [&words](int word) { words.push_back(word); };
    rig.devices().keypad.begin_read();
    QWidget* oper = rig.devices().oper.operPanel;
    rig.type(oper, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    rig.type(oper, Qt::Key_1, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) {
        rig.type(rig.sim().keyView, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
        rig.type(rig.sim().memoryView, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
        rig.type(rig.source(), Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    }
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(rig.devices().oper.waitingShown());
    EXPECT_EQ(rig.source()->toPlainText(), QStringLiteral("3333"));
    for (int i = 0; i < 4; ++i)
        rig.type(oper, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    EXPECT_EQ(words, std::vector<int>{0x3333});
}

} // namespace
