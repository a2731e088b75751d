// Closing the main window while the simulator is held up: in a keypad read's nested wait, and
// behind a real modal box. Each time the simulator ends cleanly, the hold-up lets go, and
// nothing already in memory is lost.

#include "readerRig.h"
#include "simulatorRig.h"

#include "application.h"
#include "devices/devices.h"
#include "panel/qtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

class ShutdownTest : public ::testing::Test {
protected:
    ShutdownTest()
    {
        app.devices().link.settings.port = reader.port;
        app.devices().link.wait = serveWhileWaiting;
        app.start();
    }

    Simulator& sim() { return app.simulator(); }
    Machine& machine() { return *sim().machine; }
    MachineAccess& access() { return *sim().access; }

    // Runs the program's event loop as main() does, doing `begin` first and closing the main
    // window, as the user would, as soon as `held` says the simulator is held up. Returns the
    // event loop's exit code once the simulator has ended.
    template <class Held>
    int runAndCloseWhen(const std::function<void()>& begin, Held held)
    {
        QTimer watch;
        watch.setInterval(5);
        bool closing = false; // closing asks the reader to end, which runs the event loop too
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!closing && held()) {
                closing = true;
                closed = sim().mainWindow->close();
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
    // The keypad read holds its instruction in an event loop nested inside the program's own.
    const int code = runAndCloseWhen([this] { sim().keyPanel->runStepKey().switch_down(); },
                                     [] { return QThread::currentThread()->loopLevel() > 1; });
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

TEST_F(ShutdownTest, ClosingBehindTheLoadFileBoxCancelsTheLoad)
{
    QDir(scratch.path()).mkpath(QStringLiteral("programs"));
    QFile file(QDir(scratch.path()).filePath(QStringLiteral("programs/prog1234.vxh")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0000\n");
    file.close();
    machine().storeWord(0, 0x4301);
    machine().storeWord(0x80, 0xBEEF);
    sim().keyPanel->datakeys->set_keys(0x1234); // a file code: the load asks before it loads
    bool loadReturned = false;
    const int code = runAndCloseWhen(
        [&] {
            machine().load_program("LOAD PRG");
            loadReturned = true;
        },
        [] { return QApplication::activeModalWidget() != nullptr; });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loadReturned);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(sim().finished());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The box went unanswered, which is a Cancel: memory is as it was.
    EXPECT_EQ(access().memoryWord(0), 0x4301);
    EXPECT_EQ(access().memoryWord(0x80), 0xBEEF);
}

} // namespace
