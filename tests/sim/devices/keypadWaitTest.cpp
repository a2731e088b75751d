// What the operator can do while a program waits for four keypad digits, tried on the whole
// simulator with real pointer presses and function keys. Each action is queued as an event of
// its own, the next one queued before it runs, so that a script plays the same way whether
// or not an action holds the event loop up.

#include "pointer.h"
#include "readerRig.h"
#include "simulatorRig.h"

#include "application.h"
#include "desktopDevices/devices.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace {

using Action = std::function<void()>;

// An action of a script, and what it waits for before it is done (nothing: it is done at once).
struct Scripted {
    Scripted(Action act) : act(std::move(act)) {}
    Scripted(std::function<bool()> ready, Action act) : ready(std::move(ready)), act(std::move(act)) {}
    std::function<bool()> ready;
    Action act;
};

class KeypadWaitTest : public ::testing::Test {
public:
    KeypadWaitTest()
    {
        app.devices().link.settings.port = reader.port;
        app.devices().link.wait = serveWhileWaiting;
    }

    Simulator& sim() { return app.simulator(); }
    Machine& machine() { return *sim().machine; }
    KeyPanel& panel() { return *sim().keyPanel; }
    OperWindow& oper() { return app.devices().oper; }
    OperConsole& console() { return app.devices().console; }

    // Words from address 0 on, then ZERO: the machine stands at word 0 with a new history.
    void program(std::initializer_list<int> words)
    {
        int address = 0;
        for (const int word : words)
            machine().storeWord(address++, static_cast<Word>(word));
        machine().clr_registers();
    }

    // The operator's hands.
    Action flickUp(const key& k)
    {
        return [this, &k] { flick(sim().keyView, {k.x + 10, k.y + 12}); };
    }
    Action flickDown(const key& k)
    {
        return [this, &k] { flick(sim().keyView, {k.x + 10, k.y + 37}); };
    }
    Action functionKey(int code)
    {
        return [this, code] {
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
            QCoreApplication::sendEvent(sim().mainWindow.get(), &press);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
            QCoreApplication::sendEvent(sim().mainWindow.get(), &release);
        };
    }
    // Four digits on the OPER keypad, the top digit first.
    Action type(int word)
    {
        return [this, word] {
            for (int shift = 12; shift >= 0; shift -= 4) {
                const int digit = (word >> shift) & 0xF;
                const key& k = *oper().keys.operkeygroups[digit / 8]->bank[digit % 4];
                flick(oper().operPanel, {k.x + 10, digit % 8 < 4 ? k.y + 12 : k.y + 37});
            }
        };
    }
    Action note(const std::function<void()>& look) { return look; }

    // Plays the actions one event apart, each once it is ready, and keeps the loop going until
    // the last has run and the run it may have started has ended.
    bool play(std::vector<Scripted> actions)
    {
        auto queue = std::make_shared<std::deque<Scripted>>(actions.begin(), actions.end());
        auto played = std::make_shared<bool>(false);
        auto next = std::make_shared<std::function<void()>>();
        *next = [queue, played, next] {
            if (queue->empty()) {
                *played = true;
                return;
            }
            if (queue->front().ready && !queue->front().ready()) {
                QTimer::singleShot(1, *next);
                return;
            }
            Action action = std::move(queue->front().act);
            queue->pop_front();
            QTimer::singleShot(1, *next); // queued first: the action may not return for a while
            action();
        };
        QTimer::singleShot(0, *next);
        const bool done = pumpUntil([&] { return *played && !machine().running(); }, std::chrono::seconds(10));
        *next = nullptr; // the chain holds itself
        return done;
    }

    // How many console lines echo a keypad word.
    int echoes()
    {
        int count = 0;
        for (int i = 0; i < OperConsole::lineCount; ++i)
            count += console().line(i).starts_with("->$") ? 1 : 0;
        return count;
    }

    QTemporaryDir scratch;
    ScriptedDialogs dialogs;
    TapeReaderUnit reader;
    Application app{std::make_unique<Simulator>(Platform{QStringLiteral("Linux"), QStringLiteral("x86")},
                                                scratch.path(), dialogs, PanelImages::blank())};
};

// F8 during a read that STEP started takes back that read alone, as an instruction not yet
// done; a second F8 undoes the one before it. The program then runs as though neither had
// happened, and stores the value it loaded.
TEST_F(KeypadWaitTest, StepBackDuringAStepsReadTakesBackTheReadItself)
{
    program({0xB164, 0x4201, 0xA180, 0x0000}); // lda REG-1,64 ; read REG-2 ; st REG-1 -> 80
    int pcAfterFirstF8 = -1, pcAfterSecondF8 = -1;
    ASSERT_TRUE(play({functionKey(Qt::Key_F7), functionKey(Qt::Key_F7), functionKey(Qt::Key_F8),
                      note([&] { pcAfterFirstF8 = machine().pc(); }), functionKey(Qt::Key_F8),
                      note([&] { pcAfterSecondF8 = machine().pc(); }), type(0x0005), functionKey(Qt::Key_F7),
                      functionKey(Qt::Key_F7), type(0x0007), functionKey(Qt::Key_F7)}));
    EXPECT_EQ(pcAfterFirstF8, 1); // before the read
    EXPECT_EQ(pcAfterSecondF8, 0); // before the lda
    EXPECT_EQ(machine().cell(0x80).word, 0x0064);
    EXPECT_EQ(machine().reg(2), 0x0007);
    EXPECT_EQ(machine().pc(), 3);
    EXPECT_EQ(echoes(), 1); // the digits typed with no read waiting went nowhere
    EXPECT_FALSE(oper().waitingShown());
}

// F8 back over a keypad read, a random number and a console write, then F7 forward again: the
// same word, the same number, the console as it was, and no second read or echo.
TEST_F(KeypadWaitTest, F7AfterF8ReplaysTheReadTheNumberAndTheLine)
{
    program({0x4101, 0x4263, 0x4102, 0x0000}); // read REG-1 ; REG-2 := random ; REG-1 to the console
    std::vector<Word> first;
    std::vector<std::string> consoleFirst;
    const auto look = [&](std::vector<Word>& regs, std::vector<std::string>& lines) {
        return note([&] {
            regs = {machine().reg(1), machine().reg(2), machine().pc()};
            lines.clear();
            for (int i = 0; i < OperConsole::lineCount; ++i)
                lines.push_back(console().line(i));
        });
    };
    std::vector<Word> again;
    std::vector<std::string> consoleAgain;
    bool waitedOnReplay = false;
    const Action f7 = functionKey(Qt::Key_F7), f8 = functionKey(Qt::Key_F8);
    ASSERT_TRUE(play({f7, type(0x1A2F), f7, f7, look(first, consoleFirst), f8, f8, f8,
                      note([&] { EXPECT_EQ(machine().pc(), 0); }), f7,
                      note([&] { waitedOnReplay = machine().waitsForInput() || oper().waitingShown(); }), f7, f7,
                      look(again, consoleAgain)}));
    EXPECT_EQ(first[0], 0x1A2F);
    EXPECT_EQ(again, first);
    EXPECT_EQ(consoleAgain, consoleFirst);
    EXPECT_FALSE(waitedOnReplay);
    EXPECT_EQ(echoes(), 1);
}

// STEP while a read that STEP started waits does not run the sys word a second time: one
// read, one word, and RUN then goes on from the word after it.
TEST_F(KeypadWaitTest, StepDuringAStepsReadDoesNotReadAgain)
{
    program({0x4101, 0x1211, 0x0000}); // read REG-1 ; REG-2 := REG-1 + REG-1
    const key& runStep = panel().runStepKey();
    ASSERT_TRUE(play({flickUp(runStep), flickUp(runStep), flickUp(runStep), type(0x0003), flickDown(runStep)}));
    EXPECT_EQ(machine().reg(1), 3);
    EXPECT_EQ(machine().reg(2), 6);
    EXPECT_EQ(machine().pc(), 2);
    EXPECT_EQ(machine().runcount(), 2);
    EXPECT_EQ(machine().message(), "Halt");
    EXPECT_EQ(echoes(), 1);
    EXPECT_FALSE(oper().waitingShown());
}

// F5, or the pointer on the RUN/STEP key, stops a run that waits, at once: the read is taken
// back, the cue goes out and digits typed afterwards go nowhere.
struct StopCase {
    const char* name;
    std::function<Action(KeypadWaitTest&)> stop;
};

class StoppingAWaitingRun : public KeypadWaitTest, public ::testing::WithParamInterface<StopCase> {
public:
    Action stopAction() { return GetParam().stop(*this); }
};

TEST_P(StoppingAWaitingRun, EndsTheReadAndTheRun)
{
    program({0x4301, 0x0000}); // read REG-3
    machine().setRegister(3, 0x1111);
    bool runningAfterStop = true, cueAfterStop = true;
    ASSERT_TRUE(play({flickDown(panel().runStepKey()), stopAction(), note([&] {
                          runningAfterStop = machine().running();
                          cueAfterStop = oper().waitingShown();
                      }),
                      type(0x1234)}));
    EXPECT_FALSE(runningAfterStop);
    EXPECT_FALSE(cueAfterStop);
    EXPECT_EQ(panel().runStepKey().state, key::middle);
    EXPECT_EQ(machine().message(), "Halt");
    EXPECT_EQ(machine().reg(3), 0x1111);
    EXPECT_EQ(machine().pc(), 0); // still on the read, which asks again at the next start
    EXPECT_EQ(machine().ir(), 0x4301);
    EXPECT_EQ(echoes(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    KeypadWait, StoppingAWaitingRun,
    ::testing::Values(StopCase{"F5", [](KeypadWaitTest& t) { return t.functionKey(Qt::Key_F5); }},
                      StopCase{"RunStepKeyToTheMiddle",
                               [](KeypadWaitTest& t) { return t.flickDown(t.panel().runStepKey()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A reset or a load during a run's read ends the read without writing its register: the digits
// typed afterwards never finish the old instruction in the new machine.
TEST_F(KeypadWaitTest, ClrMemDuringARunsReadEndsItAndTheRun)
{
    program({0x4301, 0xA380, 0x0000}); // read REG-3 ; st REG-3 -> 80
    const key& zeroClrMem = *panel().masterkeys->bank[1];
    ASSERT_TRUE(play({flickDown(panel().runStepKey()), flickDown(zeroClrMem), type(0x1234)}));
    EXPECT_EQ(machine().reg(3), 0);
    EXPECT_EQ(machine().cell(0x80).word, 0);
    EXPECT_EQ(echoes(), 0);
    EXPECT_FALSE(oper().waitingShown());
}

// ZERO lets the run go on, from word 0 as after any ZERO: there the program jumps back to its
// read, which asks afresh, and the word typed then is the one it stores.
TEST_F(KeypadWaitTest, ZeroDuringARunsReadStartsTheReadAgainFromWordZero)
{
    program({0x5003, 0x0000, 0x0000, 0x4301, 0xA380, 0x0000}); // jmp 3 ; ... read REG-3 ; st REG-3 -> 80
    const key& zeroClrMem = *panel().masterkeys->bank[1];
    ASSERT_TRUE(play({flickDown(panel().runStepKey()), flickUp(zeroClrMem),
                      {[this] { return oper().waitingShown(); }, type(0x1234)}}));
    EXPECT_EQ(machine().cell(0x80).word, 0x1234);
    EXPECT_EQ(machine().reg(3), 0x1234);
    EXPECT_EQ(machine().message(), "Halt");
    EXPECT_EQ(echoes(), 1);
}

// LOAD PRG during a run's read: the new program stands at its word 0, which the next RUN runs.
TEST_F(KeypadWaitTest, LoadPrgDuringARunsReadLeavesTheNewProgramAtItsStart)
{
    QDir(scratch.path()).mkpath(QStringLiteral("programs"));
    QFile file(QDir(scratch.path()).filePath(QStringLiteral("programs/next.vxh")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("B177\n0000\n"); // lda REG-1,77
    file.close();
    dialogs.fileAnswer = QStringLiteral("programs/next.vxh");
    program({0x4301, 0x0000});
    const key& ptrLoadPrg = *panel().masterkeys->bank[2];
    ASSERT_TRUE(play({flickDown(panel().runStepKey()), flickDown(ptrLoadPrg), type(0x1234),
                      flickDown(panel().runStepKey())}));
    EXPECT_EQ(machine().reg(1), 0x77);
    EXPECT_EQ(machine().reg(3), 0);
    EXPECT_EQ(echoes(), 0);
    EXPECT_EQ(machine().message(), "Halt");
}

} // namespace
