// The editor inside the whole program: a program typed, assembled by the real tavika and
// loaded with Load... goes into the real machine, and steps to its halt.

#include "editorRig.h"

#include "../panel/simulatorRig.h"
#include "application.h"

#include <gtest/gtest.h>

namespace {

// Finds an entry by the text the user sees: Qt stores a literal "&" as "&&", so that is undone
// before comparing. Returns null when the menu bar, the menu or the entry is absent.
QAction* menuEntry(QWidget* window, const QString& menu, const QString& text)
{
    auto* bar = window->findChild<QMenuBar*>();
    if (!bar)
        return nullptr;
    for (QAction* top : bar->actions())
        if (top->text() == menu)
            for (QAction* item : top->menu()->actions())
                if (QString(item->text()).replace(QLatin1String("&&"), QLatin1String("&")) == text)
                    return item;
    return nullptr;
}

TEST(EditorInTheProgram, LoadPutsTheAssembledProgramIntoTheMachine)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("programs"));
    ASSERT_TRUE(QFile::link(QStringLiteral(TAVIKA_PROGRAM), QDir(dir.path()).filePath(QStringLiteral("tavika"))));
    ScriptedDialogs dialogs;
    Application app(std::make_unique<Simulator>(Platform{QStringLiteral("Linux"), QStringLiteral("x86")}, dir.path(),
                                                dialogs, PanelImages::blank()));
    Simulator& sim = app.simulator();
    sim.editorWindow->show();

    auto* text = sim.editorWindow->findChild<QPlainTextEdit*>(QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    const auto choose = [&](const QString& menu, const QString& entry) {
        QAction* item = menuEntry(sim.editorWindow, menu, entry);
        ASSERT_NE(item, nullptr) << entry.toStdString();
        ASSERT_TRUE(item->isEnabled()) << entry.toStdString();
        item->trigger();
    };

    dialogs.textAnswers.push_back(QStringLiteral("double"));
    choose(QStringLiteral("File"), QStringLiteral("New..."));
    EXPECT_EQ(sim.editorWindow->windowTitle(), QStringLiteral("double.vxs"));
    for (const char* line : {"lda r1, 5", "add r2, r1, r1", "hlt"}) {
        QTest::keyClicks(text, QString::fromLatin1(line));
        QTest::keyClick(text, Qt::Key_Return);
    }
    choose(QStringLiteral("File"), QStringLiteral("Save&Assemble..."));
    choose(QStringLiteral("File"), QStringLiteral("Load..."));

    MachineAccess& machine = *sim.access;
    EXPECT_EQ(machine.memoryWord(0), 0xB105);
    EXPECT_EQ(machine.memoryWord(1), 0x1211);
    EXPECT_EQ(machine.memoryWord(2), 0x0000);
    EXPECT_EQ(sim.memoryMapWindow->windowTitle(), QStringLiteral("double.vxh"));
    EXPECT_TRUE(sim.editorWindow->isMinimized());

    for (int step = 0; step < 3; ++step)
        sim.machine->stub("STEP");
    EXPECT_EQ(machine.registerValue(2), 10);
    EXPECT_EQ(sim.view->message.text(), "Halt");
}

// A window's place as its geometry text gives it: the frame's corner and the inside's size.
template <typename Window>
QRect place(const Window& window)
{
    return QRect(window->pos(), window->size());
}

// What the window system is asked to do with the four windows' stacking, in order: a window
// shown for the first time, or raised or lowered, is named with the event it got.
class StackingLog : public QObject {
public:
    explicit StackingLog(Simulator& sim)
    {
        for (QWidget* window : {static_cast<QWidget*>(sim.mainWindow.get()), static_cast<QWidget*>(sim.editorWindow),
                                static_cast<QWidget*>(sim.memoryMapWindow), static_cast<QWidget*>(sim.operWindow)})
            window->installEventFilter(this);
    }
    struct Entry {
        QObject* window;
        QEvent::Type type;
    };
    std::vector<Entry> entries;
    // The last time a window was shown or its stacking changed, counted in entries.
    std::optional<std::size_t> last(QObject* window) const
    {
        for (std::size_t i = entries.size(); i-- > 0;)
            if (entries[i].window == window)
                return i;
        return std::nullopt;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ZOrderChange)
            entries.push_back({watched, event->type()});
        return false;
    }
};

TEST(StartUpOrder, WithoutABootProgramTheEditorComesAboveTheMemoryMapInItsPlace)
{
    SimulatorRig rig;
    Simulator& sim = *rig.sim;
    StackingLog log(sim);
    sim.start();
    sim.showSideWindows();
    ASSERT_TRUE(log.last(sim.editorWindow) && log.last(sim.memoryMapWindow));
    // Nothing lowers a window here: the editor's raise comes after the map was shown.
    EXPECT_GT(*log.last(sim.editorWindow), *log.last(sim.memoryMapWindow));
    EXPECT_EQ(log.entries[*log.last(sim.editorWindow)].type, QEvent::ZOrderChange);
    EXPECT_FALSE(sim.editorWindow->isMinimized());
    // Every window where it always was: the editor over the map, not moved off it.
    EXPECT_EQ(place(sim.editorWindow), QRect(21, 30, 680, 606));
    EXPECT_EQ(place(sim.memoryMapWindow), QRect(21, 30, 680, 420));
    EXPECT_EQ(place(sim.operWindow), QRect(21, 490, 680, 180));
    EXPECT_EQ(place(sim.mainWindow), QRect(750, 30, 545, 640));
    // The main window keeps the keys.
    EXPECT_GT(*log.last(sim.mainWindow.get()), *log.last(sim.editorWindow));
}

TEST(StartUpOrder, WithABootProgramTheEditorStaysIconifiedUnderTheMap)
{
    SimulatorRig rig;
    QDir(rig.dir.path()).mkpath(QStringLiteral("programs"));
    QFile boot(QDir(rig.dir.path()).filePath(QStringLiteral("programb.vxh")));
    ASSERT_TRUE(boot.open(QIODevice::WriteOnly));
    boot.write("5000\n"); // jmp 0: it runs on
    boot.close();
    Simulator& sim = *rig.sim;
    StackingLog log(sim);
    sim.start();
    sim.showSideWindows();
    EXPECT_TRUE(sim.editorWindow->isMinimized());
    ASSERT_TRUE(log.last(sim.editorWindow) && log.last(sim.memoryMapWindow));
    // Iconified (and put beneath) before the map came up, and not raised since.
    EXPECT_LT(*log.last(sim.editorWindow), *log.last(sim.memoryMapWindow));
    EXPECT_EQ(sim.editorWindow->pos(), QPoint(21, 30));
    EXPECT_TRUE(sim.machine->running());
    sim.tidy_up();
}

} // namespace
