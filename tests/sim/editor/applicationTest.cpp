// The editor inside the whole program: a program typed, assembled by the real tavika and
// loaded with Load... goes into the real machine, and steps to its halt.

#include "editorRig.h"

#include "../panel/simulatorRig.h"
#include "application.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
