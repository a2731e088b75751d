// Closing the main window while the simulator is held up: waiting for a keypad read's digits,
// and behind a real box waiting for its answer. The close comes as the window manager's request,
// through the window system's path, which Qt drops for a window that a modal box blocks. Each
// time the simulator ends cleanly, the hold-up lets go, and nothing already in memory is lost.

#include "readerRig.h"
#include "simulatorRig.h"

#include "application.h"
#include "desktopDevices/devices.h"
#include "panel/qtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

class ShutdownTest : public ::testing::Test {
public:
    ShutdownTest()
    {
        app.devices().link.settings.port = reader.port;
        app.devices().link.wait = serveWhileWaiting;
        app.start();
        sim().showSideWindows();
    }

    Simulator& sim() { return app.simulator(); }
    Machine& machine() { return *sim().machine; }
    MachineAccess& access() { return *sim().access; }

    // The window manager's request to close a window, as the window system hands it to Qt.
    // Qt drops it, without a word, for a window that a modal window blocks.
    static void askToClose(QWidget* window)
    {
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window->windowHandle());
    }

    // A message box on the screen, waiting for its answer.
    static QMessageBox* boxShown()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
                return box;
        return nullptr;
    }

    // Runs the program's event loop as main() does, doing `begin` first and asking to close
    // the main window, as the user would, as soon as `held` says the simulator is held up.
    // Returns the event loop's exit code once the simulator has ended; a request that did not
    // end it ends the run at once with -1, the box sent away.
    template <class Held>
    int runAndCloseWhen(const std::function<void()>& begin, Held held)
    {
        QTimer watch;
        watch.setInterval(5);
        bool closing = false; // closing asks the reader to end, which runs the event loop too
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!closing && held()) {
                closing = true;
                askToClose(sim().mainWindow.get());
                closed = sim().finished();
                if (!closed) {
                    if (QMessageBox* box = boxShown())
                        box->reject();
                    QCoreApplication::exit(-1);
                }
            }
        });
        watch.start();
        QTimer::singleShot(0, begin);
        return QApplication::exec();
    }

    QTemporaryDir scratch;
    QtDialogs dialogs;
    TapeReaderUnit reader;
    Application app{std::make_unique<Simulator>(Platform{QStringLiteral("Linux"), QStringLiteral("x86")},
                                                scratch.path(), dialogs, PanelImages::blank())};
    bool closed = false;
};

TEST_F(ShutdownTest, ClosingDuringAKeypadReadEndsTheWaitAndTheRun)
{
    machine().storeWord(0, 0x4301); // REG-3 := a keypad word
    machine().storeWord(1, 0x0000);
    machine().storeWord(0x80, 0xBEEF);
    machine().clr_registers();
    machine().setRegister(3, 0x1234);
    // The run stands at its keypad read, waiting for four digits.
    const int code = runAndCloseWhen([this] { sim().keyPanel->runStepKey().switch_down(); },
                                     [this] { return machine().waitsForInput(); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sim().finished());
    EXPECT_FALSE(machine().running());
    EXPECT_FALSE(sim().tickPending());
    EXPECT_TRUE(closed);
    EXPECT_EQ(access().memoryWord(0x80), 0xBEEF);
    EXPECT_EQ(access().memoryWord(0), 0x4301);
    EXPECT_EQ(access().registerValue(3), 0x1234); // no word was typed, so none was stored
    EXPECT_TRUE(pumpUntil([this] { return reader.ended > 0; })); // the reader was asked to end too
}

// The boxes the simulator can be waiting behind: the two OK/Cancel questions and the advice
// given when some other window is asked to close.
struct BoxCase {
    const char* name;
    std::function<void(ShutdownTest&)> open;
};

class ClosingBehindABox : public ShutdownTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ClosingBehindABox, EndsTheProgramAndTheBoxCountsAsCancel)
{
    machine().storeWord(0, 0x4301);
    machine().storeWord(0x80, 0xBEEF);
    bool boxReturned = false;
    const int code = runAndCloseWhen(
        [&] {
            GetParam().open(*this);
            boxReturned = true;
        },
        [] { return boxShown() != nullptr; });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(boxReturned);
    EXPECT_TRUE(sim().finished());
    EXPECT_EQ(boxShown(), nullptr);
    // The box went unanswered, which is a Cancel: memory is as it was.
    EXPECT_EQ(access().memoryWord(0), 0x4301);
    EXPECT_EQ(access().memoryWord(0x80), 0xBEEF);
    EXPECT_TRUE(pumpUntil([this] { return reader.ended > 0; })); // the reader was asked to end too
}

INSTANTIATE_TEST_SUITE_P(
    Shutdown, ClosingBehindABox,
    ::testing::Values(
        BoxCase{"LoadFile",
                [](ShutdownTest& test) {
                    QDir(test.scratch.path()).mkpath(QStringLiteral("programs"));
                    QFile file(QDir(test.scratch.path()).filePath(QStringLiteral("programs/prog1234.vxh")));
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write("0000\n");
                    file.close();
                    test.sim().keyPanel->datakeys->set_keys(0x1234); // a file code: asks before it loads
                    test.machine().load_program("LOAD PRG");
                }},
        BoxCase{"AboutToReplace",
                [](ShutdownTest& test) {
                    test.sim().keyPanel->datakeys->set_keys(0x1111);
                    const ramLocation& cell = *test.sim().view->memory[0x80];
                    test.sim().memoryMap->MemoryKeyDown(cell.x + 5, cell.y + 5, 3); // asks before it replaces
                }},
        BoxCase{"UseTheMainWindow", [](ShutdownTest& test) { ShutdownTest::askToClose(test.sim().operWindow); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A boot program whose first instruction reads the keypad: start() puts the machine into its
// wait and returns, serving no event on the way, so the close can only come in the program's
// own event loop, which it ends.
TEST(BootShutdown, ClosingWhileTheBootProgramsFirstReadWaitsEndsTheProgram)
{
    QTemporaryDir scratch;
    QFile boot(QDir(scratch.path()).filePath(QStringLiteral("programb.vxh")));
    ASSERT_TRUE(boot.open(QIODevice::WriteOnly));
    boot.write("4301\n0000\n"); // REG-3 := a keypad word
    boot.close();
    QtDialogs dialogs;
    TapeReaderUnit reader;
    Application app{std::make_unique<Simulator>(Platform{QStringLiteral("Linux"), QStringLiteral("x86")},
                                                scratch.path(), dialogs, PanelImages::blank())};
    app.devices().link.settings.port = reader.port;
    app.devices().link.wait = serveWhileWaiting;
    Simulator& sim = app.simulator();
    const auto close = [&sim] {
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
            sim.mainWindow->windowHandle());
    };
    bool servedDuringStart = false;
    // Held up inside start(), the program would serve this first: close it there, so that
    // start() returns either way.
    QTimer::singleShot(0, [&] {
        servedDuringStart = true;
        close();
    });
    app.start();
    ASSERT_FALSE(servedDuringStart) << "start() ran the event loop";
    EXPECT_TRUE(sim.machine->running());
    EXPECT_TRUE(app.devices().oper.waitingShown());
    QTimer::singleShot(20, close);
    QTimer giveUp;
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    giveUp.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(app.finished());
    EXPECT_FALSE(sim.machine->running());
    EXPECT_EQ(sim.access->registerValue(3), 0);
}
