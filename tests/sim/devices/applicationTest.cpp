#include "pointer.h"
#include "readerRig.h"
#include "simulatorRig.h"

#include "application.h"
#include "desktopDevices/devices.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The whole simulator with its devices, in a scratch working directory, with the tape reader
// in this process on a free port.
class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest()
    {
        app.devices().link.settings.port = reader.port;
        app.devices().link.wait = serveWhileWaiting;
    }

    Simulator& sim() { return app.simulator(); }
    Machine& machine() { return *sim().machine; }
    MachineAccess& access() { return *sim().access; }
    KeyPanel& panel() { return *sim().keyPanel; }
    Devices& devices() { return app.devices(); }

    void flickUp(const key& k) { flick(sim().keyView, {k.x + 10, k.y + 12}); }
    void flickDown(const key& k) { flick(sim().keyView, {k.x + 10, k.y + 37}); }

    // Assembles a sample program with a tape image, as the editor's Tape > PTR8 does.
    QString assembleToTape(const QString& name)
    {
        QDir(scratch.path()).mkpath(QStringLiteral("programs"));
        const QString source = QStringLiteral("programs/%1.vxs").arg(name);
        QFile::copy(QStringLiteral(TAVIK_PROGRAMS "/%1.vxs").arg(name), scratch.filePath(source));
        QProcess tavika;
        tavika.setWorkingDirectory(scratch.path());
        tavika.start(QStringLiteral(TAVIKA_BINARY), {"-i", source, "-t", "8"});
        tavika.waitForFinished(30000);
        const QString output = QString::fromLocal8Bit(tavika.readAllStandardOutput());
        EXPECT_TRUE(output.contains(QStringLiteral("Seems OK"))) << output.toStdString();
        return scratch.filePath(QStringLiteral("programs/%1.vx8").arg(name));
    }

    // The first word of a hex program file.
    int firstWordOf(const QString& name)
    {
        QFile file(scratch.filePath(name));
        file.open(QIODevice::ReadOnly);
        while (!file.atEnd()) {
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            bool ok = false;
            const int word = line.left(4).toInt(&ok, 16);
            if (ok && line.size() >= 4 && !line.startsWith(QLatin1Char('m')))
                return word;
        }
        return -1;
    }

    // Runs until the program halts (the RUN key back in the middle). The test drives the ticks:
    // each pending tick runs as soon as the events before it have been served, as the timer's
    // callback would run it, rather than 16 ms later.
    bool runToHalt()
    {
        flickDown(panel().runStepKey());
        const auto halted = [this] { return panel().runStepKey().state == key::middle && !machine().running(); };
        // The timer's own tick is called off before the test runs it: a reader exchange serves
        // the reader in this process by running events, and a timer left pending would fire in
        // there and run a second tick inside the first (reading a tape byte twice). Only a tick
        // that ran counts against the bound.
        const QDeadlineTimer deadline(std::chrono::seconds(60));
        for (int ticks = 0; ticks < maxTicks && machine().running() && !deadline.hasExpired();) {
            QCoreApplication::processEvents();
            if (sim().tickPending()) {
                sim().cancelTick();
                machine().run();
                ++ticks;
            }
        }
        return halted();
    }
    static constexpr int maxTicks = 100000;

    QTemporaryDir scratch;
    ScriptedDialogs dialogs;
    TapeReaderUnit reader;
    Application app{std::make_unique<Simulator>(Platform{QStringLiteral("Linux"), QStringLiteral("x86")},
                                                scratch.path(), dialogs, PanelImages::blank())};
};

TEST_F(ApplicationTest, TapeAssembledLoadedByThePtrKeyAndRunFromMemory)
{
    const QString tape = assembleToTape(QStringLiteral("hello"));
    reader.loadFile(tape.toStdString());
    flickUp(panel().ptrLoadKey());
    // Loaded at 0: memory holds the words the hex program file holds.
    EXPECT_EQ(access().memoryWord(0), firstWordOf(QStringLiteral("programs/hello.vxh")));
    EXPECT_NE(access().memoryWord(0), 0);
    ASSERT_TRUE(runToHalt());
    EXPECT_EQ(devices().console.line(0), "Hello from the TAVIK-B!");
}

TEST_F(ApplicationTest, TapeReadByteByByteByTheSampleReadingLoop)
{
    const QString tape = assembleToTape(QStringLiteral("tapemsg"));
    assembleToTape(QStringLiteral("taperead"));
    reader.loadFile(tape.toStdString());
    access().loadProgram("programs/taperead.vxh");
    ASSERT_TRUE(runToHalt());
    EXPECT_EQ(devices().console.line(0), "Hello from the paper tape reader");
    EXPECT_EQ(reader.unit.state().status(), 3); // halted at the end of the tape
}

TEST_F(ApplicationTest, SysWordsAreDescribedOnTheMessageLine)
{
    machine().storeWord(0, 0x4133); // Stop System Timer
    machine().storeWord(1, 0x4120); // no description
    machine().clr_registers();
    EXPECT_EQ(QString::fromStdString(machine().message()), QStringLiteral("Stop System Timer"));
    devices().clock.timer_running = true;
    flickUp(panel().runStepKey()); // STEP
    EXPECT_FALSE(devices().clock.timer_running);
    // Stepping onto a word without a description leaves the line as it was.
    EXPECT_EQ(QString::fromStdString(machine().message()), QStringLiteral("Stop System Timer"));
}

TEST_F(ApplicationTest, ConsoleClearsOnlyWithBrkSlowInTheMiddle)
{
    machine().storeWord(0, 0x4013); // Oper Clear, twice
    machine().storeWord(1, 0x4013);
    machine().clr_registers();
    devices().console.oper_write(0x42, false);
    const double restarted = devices().clock.starttime;

    flickDown(panel().brkSlowKey()); // SLOW
    flickUp(panel().runStepKey());   // STEP over both clears
    flickUp(panel().runStepKey());
    EXPECT_EQ(devices().console.line(1), OperConsole::wordLine(0x42, false));
    EXPECT_EQ(machine().runcount(), 2);
    EXPECT_EQ(devices().clock.starttime, restarted); // the system timer was not restarted

    flickDown(panel().brkSlowKey()); // back to the middle
    machine().movePc(0);
    flickUp(panel().runStepKey());
    EXPECT_EQ(devices().console.line(1), "");
    EXPECT_EQ(machine().runcount(), 1); // set back to 0, then this step counted
    EXPECT_EQ(sim().operWindow->windowTitle(), QStringLiteral("Instructions:1 Jumps:0"));
    EXPECT_GT(devices().clock.starttime, restarted); // the system timer restarted
}

TEST_F(ApplicationTest, KeypadReadDuringARunTakesPressesOnTheOperPanel)
{
    machine().storeWord(0, 0x4301); // REG-3 := a keypad word
    machine().storeWord(1, 0x0000);
    machine().clr_registers();
    QTimer::singleShot(50, [this] {
        for (const int digit : {0xC, 0x0, 0xD, 0xE}) {
            const int row = digit / 8, column = digit % 4;
            const key& k = *devices().oper.keys.operkeygroups[row]->bank[column];
            flick(devices().oper.operPanel, {k.x + 10, digit % 8 < 4 ? k.y + 12 : k.y + 37});
        }
    });
    ASSERT_TRUE(runToHalt());
    EXPECT_EQ(access().registerValue(3), 0xC0DE);
    EXPECT_EQ(devices().console.line(1), "->$C0DE");
}

// While a run waits for a keypad word the keypad's frame is lit, with the digits typed so far
// in the read-out; the light goes out with the fourth digit.
TEST_F(ApplicationTest, AKeypadReadShowsThatInputIsWanted)
{
    machine().storeWord(0, 0x4301); // REG-3 := a keypad word
    machine().storeWord(1, 0x0000);
    machine().clr_registers();
    OperWindow& oper = devices().oper;
    EXPECT_FALSE(oper.waitingShown());
    std::vector<bool> litBeforeEachDigit;
    std::string readoutAfterTwo;
    QTimer::singleShot(50, [&] {
        int typed = 0;
        for (const int digit : {0xA, 0x1, 0x2, 0x3}) {
            litBeforeEachDigit.push_back(oper.waitingShown());
            const int row = digit / 8, column = digit % 4;
            const key& k = *oper.keys.operkeygroups[row]->bank[column];
            flick(oper.operPanel, {k.x + 10, digit % 8 < 4 ? k.y + 12 : k.y + 37});
            if (++typed == 2)
                readoutAfterTwo = oper.keypadCanvas.digit(3) + oper.keypadCanvas.digit(2);
        }
    });
    ASSERT_TRUE(runToHalt());
    EXPECT_EQ(litBeforeEachDigit, std::vector<bool>(4, true));
    EXPECT_EQ(readoutAfterTwo, "A1");
    EXPECT_FALSE(oper.waitingShown());
    EXPECT_EQ(access().registerValue(3), 0xA123);
}

TEST_F(ApplicationTest, ClockShowsOnTheKeyPanelFromTheFirstRunTick)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sim().keyCanvas->clockText(i).empty());
    machine().storeWord(0, 0xD000); // nop, then halt
    machine().clr_registers();
    ASSERT_TRUE(runToHalt());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sim().keyCanvas->clockText(i), "00") << "label " << i;
    EXPECT_TRUE(devices().clock.timer_running);
}

TEST_F(ApplicationTest, TapeDeckShownAndMovedBySys)
{
    machine().storeWord(0, 0x4247); // head 0 lamps from REG-2
    machine().clr_registers();
    machine().setRegister(2, 0xF);
    EXPECT_FALSE(sim().memoryMap->tapedeck.isShown());
    flickUp(panel().runStepKey());
    EXPECT_TRUE(sim().memoryMap->tapedeck.isShown());
    EXPECT_EQ(sim().memoryMap->tapedeck.lamps0->get_bits(), 0xF);
}

TEST_F(ApplicationTest, ClosingTheSimulatorAsksTheReaderToEnd)
{
    sim().tidy_up();
    EXPECT_TRUE(pumpUntil([this] { return reader.ended > 0; }));
}

} // namespace
