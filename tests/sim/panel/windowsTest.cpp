/*
 * Runs the simulator's real Qt windows from construction to shutdown, checking their titles,
 * places, order of appearance and closing rules. Most tests build a SimulatorRig, which gives
 * access to the simulator, its machine and panel, the dialogs it asked for and its directory.
 * Whatever start-up is to find, such as a boot program, must be put into that directory before
 * start(). After start() only the main window is up; the side windows are pending until it has
 * painted, so tests either pump events or call showSideWindows() themselves.
 */
#include "simulatorRig.h"

#include "machine/namedColour.h"
#include "panel/firstPaint.h"
#include "pumpUntil.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One platform row: the two names handed to the simulator, the two style numbers it must then
// hold, and the windows' rectangles as x, y, width, height. The memory map has no field because
// the test expects the same rectangle for it on every row.
struct PlatformCase {
    const char* sysname;
    const char* machine;
    int fs, fo;
    QRect main, editor, oper;
};

// In each row OPER ends level with the main window: 474 + 180 = 30 + 624 = 654 on Linux "arm", and
// 490 + 180 = 30 + 640 = 670 on Linux "x86". A change to one height or top therefore needs its
// partner changed too. Machine names have three characters, the most that Platform::fromHost()
// keeps.
const PlatformCase platformCases[] = {
    {"Darwin", "arm", 2, 2, {706, 30, 545, 624}, {21, 30, 680, 624}, {21, 474, 680, 180}},
    {"Linux", "arm", 0, -2, {706, 30, 545, 624}, {21, 30, 680, 590}, {21, 474, 680, 180}},
    {"Linux", "x86", 0, -2, {750, 30, 545, 640}, {21, 30, 680, 606}, {21, 490, 680, 180}},
    {"Linux", "aar", 0, -2, {750, 30, 545, 640}, {21, 30, 680, 606}, {21, 490, 680, 180}},
    {"Windows", "AMD", 0, -2, {706, 30, 545, 624}, {21, 30, 680, 604}, {21, 474, 680, 180}},
};

class PlatformRows : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformRows, WindowsTakeTheirTitlesAndPlaces)
{
    const PlatformCase& c = GetParam();
    // The platform is passed in rather than read from the host, so every row is checked on
    // whichever system the tests run.
    SimulatorRig rig({QString::fromLatin1(c.sysname), QString::fromLatin1(c.machine)});
    Simulator& sim = *rig.sim;
    EXPECT_EQ(sim.style.fs, c.fs);
    EXPECT_EQ(sim.style.fo, c.fo);

    const struct {
        QWidget* window;
        QString title;
        QRect place;
    } expected[] = {
        {sim.mainWindow.get(), QStringLiteral("TAVIK-B v3.5"), c.main},
        {sim.editorWindow, QStringLiteral("untitled.vxs"), c.editor},
        {sim.memoryMapWindow, QStringLiteral("MEMORY MAP"), QRect(21, 30, 680, 420)},
        {sim.operWindow, QStringLiteral("OPER"), c.oper},
    };
    for (const auto& w : expected) {
        SCOPED_TRACE(w.title.toStdString());
        EXPECT_EQ(w.window->windowTitle(), w.title);
        // For a top-level window Qt's pos() includes the frame while size() leaves it out, so the
        // two are compared separately rather than through geometry().
        EXPECT_EQ(w.window->pos(), w.place.topLeft());
        EXPECT_EQ(w.window->size(), w.place.size());
        EXPECT_EQ(w.window->minimumSize(), w.window->maximumSize()) << "not resizable";
        // These windows have a parent, and a Qt widget with a parent is drawn inside it unless it
        // carries the window flag; this shows that they stand on their own.
        EXPECT_TRUE(w.window->isWindow());
    }
    for (QWidget* side : {static_cast<QWidget*>(sim.editorWindow), static_cast<QWidget*>(sim.memoryMapWindow),
                          static_cast<QWidget*>(sim.operWindow)})
        EXPECT_EQ(side->parentWidget(), sim.mainWindow.get()) << "owned by the main window";
}

INSTANTIATE_TEST_SUITE_P(EveryRow, PlatformRows, ::testing::ValuesIn(platformCases));

TEST(Platform, HostNamesAreReadAndTheMachineNameIsCut)
{
    const Platform host = Platform::fromHost();
    EXPECT_FALSE(host.sysname.isEmpty());
    // The host's names differ from machine to machine, so only their bounds can be tested:
    // something in sysname and at most three characters in machine.
    EXPECT_LE(host.machine.size(), 3);
#if defined(Q_OS_LINUX)
    EXPECT_EQ(host.sysname, QStringLiteral("Linux"));
#endif
}

TEST(Platform, GeometryTextsAreRead)
{
    // The text gives the size first and the position second, the reverse of QRect's argument
    // order.
    EXPECT_EQ(geometryRect(QStringLiteral("680x420+21+30")), QRect(21, 30, 680, 420));
    // The plus sign is a separator, not part of the number, so a negative position is written
    // "+-5".
    EXPECT_EQ(geometryRect(QStringLiteral("10x20+-5+-7")), QRect(-5, -7, 10, 20));
    // A text is taken whole or not at all: missing or surplus parts, a negative height, a capital
    // X, outer blanks and an oversized width each give a null rectangle rather than a partly
    // filled one.
    for (const char* unreadable : {"680x420", "680x420+21", "680x420+21+30+1", "x420+21+30", "680x-420+21+30",
                                   "680X420+21+30", " 680x420+21+30", "680x420+21+30 ", "99999999x420+0+0", ""})
        EXPECT_TRUE(geometryRect(QString::fromLatin1(unreadable)).isNull()) << unreadable;
}

TEST(Windows, CanvasesFillTheirWindowsAtCanvasSize)
{
    SimulatorRig rig;
    Simulator& sim = *rig.sim;
    EXPECT_EQ(sim.lampView->geometry(), QRect(0, 0, 545, 330));
    // The keys begin at y = 330, exactly where the lamps end, so the two canvases neither overlap
    // nor leave a gap.
    EXPECT_EQ(sim.keyView->geometry(), QRect(0, 330, 545, 290));
    EXPECT_EQ(sim.memoryView->geometry(), QRect(0, 0, 670, 420));
    // Both sides are compared as colours, so the spelling of the name held in the drawing list
    // does not matter.
    EXPECT_EQ(namedColour(QString::fromStdString(sim.view->lampPanel.list.background())), QColor(Qt::black));
    EXPECT_EQ(namedColour(QString::fromStdString(sim.keyCanvas->list.background())), QColor(212, 212, 212)); // grey83
    EXPECT_EQ(namedColour(QString::fromStdString(sim.view->memoryMap.list.background())), QColor(Qt::black));
}

TEST(StartUp, TheMainWindowComesFirstAndTheOthersOnceItHasPainted)
{
    SimulatorRig rig;
    Simulator& sim = *rig.sim;
    int mainPaints = 0;
    // Attached before start() so that it cannot miss the paint it counts.
    FirstPaint counter(sim.mainWindow.get(), [&] { ++mainPaints; });
    sim.start();
    EXPECT_TRUE(sim.mainWindow->isVisible());
    for (PanelWindow* side : {sim.editorWindow, sim.memoryMapWindow, sim.operWindow})
        EXPECT_FALSE(side->isVisible()) << side->windowTitle().toStdString();
    ASSERT_TRUE(pumpUntil([&] { return !sim.sideWindowsPending(); }));
    // The side windows could also have come from the fallback timer; a count of one shows that the
    // main window did paint by then.
    EXPECT_EQ(mainPaints, 1);
    for (PanelWindow* side : {sim.editorWindow, sim.memoryMapWindow, sim.operWindow})
        EXPECT_TRUE(side->isVisible()) << side->windowTitle().toStdString();
    sim.showSideWindows(); // a second time changes nothing
    EXPECT_FALSE(sim.editorWindow->isMinimized());
}

TEST(StartUp, ClosedBeforeItHasPaintedTheMainWindowTakesTheOthersWithIt)
{
    SimulatorRig rig;
    Simulator& sim = *rig.sim;
    sim.start();
    // No events have been pumped since start(), so the window is closed while the side windows are
    // still pending.
    EXPECT_TRUE(sim.mainWindow->close());
    // Two things would show the others: the fallback timer, a quarter second after the start,
    // which must no longer run, and the main window's first paint, which finds nothing due.
    EXPECT_FALSE(sim.sideWindowsPending());
    sim.showSideWindows(); // what the first paint calls
    // This delivers what is already queued but does not wait out the quarter second; the timer is
    // covered by the pending check above.
    QCoreApplication::processEvents();
    for (PanelWindow* side : {sim.editorWindow, sim.memoryMapWindow, sim.operWindow})
        EXPECT_FALSE(side->isVisible()) << side->windowTitle().toStdString();
}

TEST(Windows, SideWindowsRefuseToCloseAndSayWhyEachTime)
{
    SimulatorRig rig;
    rig.sim->start();
    rig.sim->showSideWindows();
    for (PanelWindow* side : {rig.sim->editorWindow, rig.sim->memoryMapWindow, rig.sim->operWindow}) {
        // The second attempt shows that the explanation is not given just once per window.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Emptied each time, so that the size check below counts this attempt's dialog alone.
            rig.dialogs.asked.clear();
            // QWidget::close() returns false when the window ignores its close event.
            EXPECT_FALSE(side->close());
            EXPECT_TRUE(side->isVisible() || side->isMinimized());
            ASSERT_EQ(rig.dialogs.asked.size(), 1u);
            EXPECT_EQ(rig.dialogs.asked[0].kind, QStringLiteral("info"));
            EXPECT_EQ(rig.dialogs.asked[0].title, QStringLiteral("Information"));
            EXPECT_EQ(rig.dialogs.asked[0].text, QStringLiteral("Use Main Tavik Window to Close Application"));
        }
    }
    EXPECT_FALSE(rig.sim->finished());
}

TEST(Windows, ClosingTheMainWindowTellsTheReaderAndEndsEverything)
{
    SimulatorRig rig;
    rig.sim->start();
    int readerTold = 0;
    rig.sim->devices.beforeShutdown = [&] { ++readerTold; };
    // A run in progress (a jump to itself) ends with the program.
    rig.machine().storeWord(0, 0x5000);
    rig.machine().movePc(0);
    rig.panel().runStepKey().switch_down();
    // Without a run in progress the later check that no tick is pending would prove nothing.
    ASSERT_TRUE(rig.machine().running());

    EXPECT_TRUE(rig.sim->mainWindow->close());
    // Exactly one call: closing the other windows along with the main one must not repeat the
    // shutdown.
    EXPECT_EQ(readerTold, 1);
    EXPECT_TRUE(rig.sim->finished());
    EXPECT_FALSE(rig.sim->tickPending());
    for (QWidget* w : {static_cast<QWidget*>(rig.sim->mainWindow.get()), static_cast<QWidget*>(rig.sim->editorWindow),
                       static_cast<QWidget*>(rig.sim->memoryMapWindow), static_cast<QWidget*>(rig.sim->operWindow)})
        EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
    // Unlike the side windows, the main window closes without putting up a dialog.
    EXPECT_TRUE(rig.dialogs.asked.empty());
}

TEST(StartUp, WithoutABootProgramEverythingStandsStill)
{
    SimulatorRig rig;
    rig.sim->start();
    MachineView& m = rig.view();
    EXPECT_FALSE(rig.machine().running());
    EXPECT_FALSE(rig.sim->editorWindow->isMinimized());
    for (const keyBar* row : rig.panel().keygroups)
        for (const auto& k : row->bank)
            EXPECT_EQ(k->state, key::middle);
    for (const RegisterBar* bar : m.lampBars)
        EXPECT_EQ(bar->get_bits(), 0);
    for (const auto& cell : m.memory) {
        EXPECT_FALSE(cell->textShown());
        EXPECT_FALSE(cell->underlineShown());
    }
    EXPECT_EQ(m.message.text(), "");
    EXPECT_FALSE(rig.sim->memoryMap->tapedeck.isShown());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rig.sim->keyCanvas->clockText(i), "");
}

TEST(StartUp, TheBootProgramIsLoadedAndRunsWithTheEditorIconified)
{
    SimulatorRig rig;
    {
        // The inner scope closes the file before start() reads it; left open, the program might
        // still sit in a buffer.
        QFile boot(rig.dir.filePath(QStringLiteral("programb.vxh")));
        ASSERT_TRUE(boot.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream(&boot) << "1201\n1202\n0000\n"; // REG-2 <- REG-0 + REG-1, twice, then halt
    }
    rig.sim->start();
    MachineView& m = rig.view();
    EXPECT_TRUE(rig.sim->editorWindow->isMinimized());
    EXPECT_EQ(rig.panel().runStepKey().state, key::down);
    EXPECT_TRUE(rig.machine().running());
    // The loaded file's name replaces the title "MEMORY MAP".
    EXPECT_EQ(rig.sim->memoryMapWindow->windowTitle(), QStringLiteral("programb.vxh"));
    EXPECT_EQ(m.memory[0]->data, "1201");
    EXPECT_EQ(m.memory[2]->data, "0000");
    // The program is still running here, so its next tick is cancelled and the run stopped before
    // the rig is torn down.
    rig.sim->cancelTick();
    rig.machine().stopRun();
}

// A named pipe in the boot program's place would hold start-up up for ever, waiting for a
// writer: it is refused unread, and the simulator comes up saying so, with nothing running.
TEST(StartUp, ABootProgramThatIsAPipeIsNotFoundAndTheWindowsComeUp)
{
    SimulatorRig rig;
    ASSERT_EQ(::mkfifo(QFile::encodeName(rig.dir.filePath(QStringLiteral("programb.vxh"))).constData(), 0600), 0);
    rig.sim->start();
    EXPECT_TRUE(rig.sim->mainWindow->isVisible());
    EXPECT_EQ(rig.machine().message(), "Filename programb.vxh not found");
    EXPECT_FALSE(rig.machine().running());
    // A failed load must leave RUN unpressed, or the machine would run an empty memory.
    EXPECT_EQ(rig.panel().runStepKey().state, key::middle);
    EXPECT_TRUE(pumpUntil([&] { return !rig.sim->sideWindowsPending(); }));
    EXPECT_TRUE(rig.sim->memoryMapWindow->isVisible());
}

TEST(StartUp, AnUnreadableImageStopsStartUpAndNamesTheFile)
{
    // Simulator::create is called directly, because here it must fail: the directory has no
    // images, so it returns null and puts the reason into the error text.
    QTemporaryDir empty;
    ScriptedDialogs dialogs;
    QString error;
    const auto sim = Simulator::create({QStringLiteral("Linux"), QStringLiteral("x86")}, empty.path(), dialogs, &error);
    EXPECT_EQ(sim, nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("images/"))) << error.toStdString();
}

} // namespace
