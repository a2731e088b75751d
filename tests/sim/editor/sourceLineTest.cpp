// Source-line debugging in the whole program: a program with a subroutine typed, assembled by
// the real tavika and loaded with Load..., then stepped, run to a line and broken on a line
// from the editor with real keys and pointer presses, the editor marking the PC's line.

#include "editorRig.h"

#include "../panel/simulatorRig.h"
#include "application.h"

#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <filesystem>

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

// Forty comment lines between the call and the subroutine push it out of sight of the top.
constexpr int fillerLines = 40;
constexpr int callLine = 3;              // jlk, address 1
constexpr int afterCallLine = 4;         // lda REG-2, address 2
constexpr int subroutineLine = 8 + fillerLines; // add, address 4
constexpr int returnLine = subroutineLine + 1;  // jmpi, address 5

QStringList program()
{
    QStringList lines = {"; doubles REG-1 in a subroutine", "lda r1, 3", "jlk r7, double", "lda r2, 1", "hlt", ""};
    for (int i = 0; i < fillerLines; ++i)
        lines << QStringLiteral("; the subroutine lies below");
    lines << "" << ". double add r1, r1, r1" << "jmpi r7, r0";
    return lines;
}

class SourceLines : public ::testing::Test {
protected:
    SourceLines() { sim.editorWindow->show(); }

    std::unique_ptr<Application> makeApplication()
    {
        QDir(dir.path()).mkpath(QStringLiteral("programs"));
        EXPECT_TRUE(QFile::link(QStringLiteral(TAVIKA_PROGRAM), QDir(dir.path()).filePath(QStringLiteral("tavika"))));
        return std::make_unique<Application>(std::make_unique<Simulator>(
            Platform{QStringLiteral("Linux"), QStringLiteral("x86")}, dir.path(), dialogs, PanelImages::blank()));
    }

    void choose(const QString& menu, const QString& entry)
    {
        QAction* item = menuEntry(sim.editorWindow, menu, entry);
        ASSERT_NE(item, nullptr) << entry.toStdString();
        ASSERT_TRUE(item->isEnabled()) << entry.toStdString();
        item->trigger();
    }

    // Typed line by line, saved, assembled and loaded as a student does it.
    void typeAssembleAndLoad()
    {
        dialogs.textAnswers.push_back(QStringLiteral("double"));
        choose(QStringLiteral("File"), QStringLiteral("New..."));
        for (const QString& line : program()) {
            QTest::keyClicks(text, line);
            QTest::keyClick(text, Qt::Key_Return);
        }
        choose(QStringLiteral("File"), QStringLiteral("Save&Assemble..."));
        choose(QStringLiteral("File"), QStringLiteral("Load..."));
    }

    // A key as the keyboard delivers it to the source text: what the text area does not take
    // goes on to the editor window.
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(text, Qt::Key(code), modifiers); }

    // The editor back from its icon with F2, active, as a student brings it after Load...
    void bringEditor()
    {
        key(Qt::Key_F2);
        sim.editorWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sim.editorWindow));
    }

    // The source line (from 1) under the mark drawn in `background`, if one is.
    std::vector<int> linesMarked(const char* background) const
    {
        std::vector<int> found;
        for (const QTextEdit::ExtraSelection& mark : text->extraSelections())
            if (mark.format.background().color() == QColor::fromString(QLatin1String(background)))
                found.push_back(mark.cursor.block().blockNumber() + 1);
        return found;
    }
    std::vector<int> pcLines() const { return linesMarked("darkgreen"); }
    std::vector<int> breakLines() const { return linesMarked("darkred"); }

    // The middle of a source line's height in the margin strip, which must show it.
    QPoint marginPoint(int line) const
    {
        const QRect box = text->cursorRect(QTextCursor(text->document()->findBlockByNumber(line - 1)));
        return {SourceArea::marginWidth / 2, box.center().y()};
    }
    void clickMargin(int line)
    {
        ASSERT_TRUE(lineInSight(text, line)) << line;
        auto* area = static_cast<SourceArea*>(text);
        QTest::mouseClick(area->margin(), Qt::LeftButton, Qt::NoModifier, marginPoint(line));
    }
    // The text cursor put on a line with a pointer click into its text.
    void clickLine(int line)
    {
        lineInView(line);
        const QRect box = text->cursorRect(QTextCursor(text->document()->findBlockByNumber(line - 1)));
        QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, box.center() + QPoint(20, 0));
        ASSERT_EQ(text->textCursor().blockNumber() + 1, line);
    }
    void lineInView(int line)
    {
        if (!lineInSight(text, line))
            text->verticalScrollBar()->setValue(text->document()->findBlockByNumber(line - 1).firstLineNumber());
        ASSERT_TRUE(lineInSight(text, line));
    }
    void waitForTheRunToStop()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !sim.machine->running(); }, 10000));
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<Application> app = makeApplication();
    Simulator& sim = app->simulator();
    QPlainTextEdit* text = sim.editorWindow->findChild<QPlainTextEdit*>(QStringLiteral("text"));
};

// The source line of each address of the program.
int lineOf(int address)
{
    const int lines[] = {2, callLine, afterCallLine, 5, subroutineLine, returnLine};
    return lines[address];
}

TEST_F(SourceLines, SteppingMarksTheLineOfTheWordUnderThePcAndKeepsItInView)
{
    typeAssembleAndLoad();
    ASSERT_EQ(sim.access->memoryWord(1), 0x8704); // jlk REG-7 -> 4
    EXPECT_EQ(pcLines(), std::vector<int>{2});
    // F7 in the source text steps, the mark following the PC into the subroutine and back.
    for (const int line : {callLine, subroutineLine, returnLine, afterCallLine}) {
        key(Qt::Key_F7);
        EXPECT_EQ(pcLines(), std::vector<int>{line}) << "PC " << sim.machine->pc();
        EXPECT_TRUE(lineInSight(text, line)) << line;
    }
    EXPECT_EQ(sim.machine->reg(1), 6);
    // Stepped back with F8, the mark goes back with the PC.
    key(Qt::Key_F8);
    EXPECT_EQ(pcLines(), std::vector<int>{returnLine});
}

TEST_F(SourceLines, StepOverAndASlowRunMoveTheMarkToo)
{
    typeAssembleAndLoad();
    key(Qt::Key_F7);
    ASSERT_EQ(pcLines(), std::vector<int>{callLine});
    key(Qt::Key_F10); // the call run whole
    waitForTheRunToStop();
    EXPECT_EQ(pcLines(), std::vector<int>{afterCallLine});
    sim.machine->movePc(0); // LOAD PC 0, and round again in SLOW
    EXPECT_EQ(pcLines(), std::vector<int>{2});
    key(Qt::Key_F6);
    key(Qt::Key_F5);
    // Every slow tick moves the mark: it reaches the subroutine while the run goes on.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return sim.machine->running() && pcLines() == std::vector<int>{subroutineLine}; }, 5000));
    key(Qt::Key_F5);
    waitForTheRunToStop();
}

TEST_F(SourceLines, AMarginClickSetsTheBreakMarkOfTheLinesAddressAndASecondClearsIt)
{
    typeAssembleAndLoad();
    bringEditor();
    lineInView(subroutineLine);
    clickMargin(subroutineLine);
    EXPECT_TRUE(sim.machine->cell(4).breakset);
    EXPECT_EQ(breakLines(), std::vector<int>{subroutineLine});
    // RUN (F5) stops before the word with the mark, the PC line on it.
    key(Qt::Key_F5);
    waitForTheRunToStop();
    EXPECT_EQ(sim.machine->pc(), 4);
    EXPECT_EQ(pcLines(), std::vector<int>{subroutineLine});
    clickMargin(subroutineLine);
    EXPECT_FALSE(sim.machine->cell(4).breakset);
    EXPECT_EQ(breakLines(), std::vector<int>{});
}

TEST_F(SourceLines, ABreakSetOnTheMemoryMapShowsOnItsLineAndTheMenuEntryClearsIt)
{
    typeAssembleAndLoad();
    bringEditor();
    sim.machine->setBreakMark(2, true); // as a press on the map's cell sets it
    EXPECT_EQ(breakLines(), std::vector<int>{afterCallLine});
    clickLine(afterCallLine);
    const QString before = text->toPlainText();
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(sim.machine->cell(2).breakset);
    EXPECT_EQ(breakLines(), std::vector<int>{});
    EXPECT_EQ(text->toPlainText(), before); // the shortcut typed nothing
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(sim.machine->cell(2).breakset);
    EXPECT_EQ(breakLines(), std::vector<int>{afterCallLine});
}

TEST_F(SourceLines, ABreakOnACommentLineGoesOnTheNextStatement)
{
    typeAssembleAndLoad();
    bringEditor();
    clickMargin(1);
    EXPECT_TRUE(sim.machine->cell(0).breakset);
    EXPECT_EQ(breakLines(), std::vector<int>{2});
}

TEST_F(SourceLines, RunToLineStopsThereOnceAndMarksNoCell)
{
    typeAssembleAndLoad();
    bringEditor();
    clickLine(returnLine);
    key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(sim.machine->running());
    waitForTheRunToStop();
    EXPECT_EQ(sim.machine->pc(), 5);
    EXPECT_EQ(sim.machine->reg(1), 6);
    EXPECT_EQ(pcLines(), std::vector<int>{returnLine});
    EXPECT_TRUE(lineInSight(text, returnLine));
    for (int address = 0; address < 256; ++address)
        ASSERT_FALSE(sim.machine->cell(address).breakset) << address;
    // The next RUN goes on to the halt: the stop was for one run.
    key(Qt::Key_F5);
    waitForTheRunToStop();
    EXPECT_EQ(sim.machine->pc(), 3);
    EXPECT_EQ(pcLines(), std::vector<int>{5});
}

TEST_F(SourceLines, AFullSpeedRunShowsNoPcLineUntilItStops)
{
    typeAssembleAndLoad();
    sim.access->storeWord(3, 0x5000); // jmp 0 instead of hlt: the run goes round
    key(Qt::Key_F5);
    ASSERT_TRUE(sim.machine->running());
    // The mark goes at the first drawing of the run and stays away while it runs on.
    ASSERT_TRUE(QTest::qWaitFor([this] { return pcLines().empty(); }, 5000));
    const long long ran = sim.machine->runcount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.machine->runcount() > ran + 20; }, 10000));
    EXPECT_EQ(pcLines(), std::vector<int>{});
    key(Qt::Key_F5); // the RUN/STEP key to the middle: the run stops at its next tick
    waitForTheRunToStop();
    EXPECT_EQ(pcLines(), std::vector<int>{lineOf(sim.machine->pc())});
}

struct StaleCase {
    const char* name;
    std::function<void(const QString& programs)> after; // done between the assembly and Load...
};

class StaleListing : public SourceLines, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleListing, GivesNoMarks)
{
    dialogs.textAnswers.push_back(QStringLiteral("double"));
    choose(QStringLiteral("File"), QStringLiteral("New..."));
    for (const QString& line : program()) {
        QTest::keyClicks(text, line);
        QTest::keyClick(text, Qt::Key_Return);
    }
    choose(QStringLiteral("File"), QStringLiteral("Save&Assemble..."));
    GetParam().after(QDir(dir.path()).filePath(QStringLiteral("programs")));
    choose(QStringLiteral("File"), QStringLiteral("Load..."));
    ASSERT_EQ(sim.access->memoryWord(0), 0xB103);
    EXPECT_EQ(pcLines(), std::vector<int>{});
    key(Qt::Key_F7);
    EXPECT_EQ(pcLines(), std::vector<int>{});
    bringEditor();
    lineInView(2);
    clickMargin(2);
    EXPECT_FALSE(sim.machine->cell(0).breakset);
    EXPECT_EQ(breakLines(), std::vector<int>{});
    auto* console = sim.editorWindow->findChild<QPlainTextEdit*>(QStringLiteral("console"));
    EXPECT_TRUE(console->toPlainText().endsWith(
        QStringLiteral("No source lines known: Save&Assemble with tavika, then Load...\n")));
    key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(sim.machine->running());
}

INSTANTIATE_TEST_SUITE_P(
    SourceLines, StaleListing,
    ::testing::Values(
        StaleCase{"Missing", [](const QString& programs) { QFile::remove(programs + QStringLiteral("/double.vxl")); }},
        StaleCase{"OlderThanTheHexFile",
                  [](const QString& programs) {
                      const std::filesystem::path hex = (programs + QStringLiteral("/double.vxh")).toStdString();
                      const std::filesystem::path listing = (programs + QStringLiteral("/double.vxl")).toStdString();
                      std::filesystem::last_write_time(listing, std::filesystem::last_write_time(hex) -
                                                                    std::chrono::seconds(10));
                  }},
        StaleCase{"OfAnotherProgram",
                  [](const QString& programs) {
                      // Same lines, other words: it was assembled from something else.
                      QFile file(programs + QStringLiteral("/double.vxl"));
                      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                      QByteArray listing = file.readAll();
                      listing.replace("B103", "B109");
                      file.seek(0);
                      file.write(listing);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SourceLines, AnEditedLineIsNotMarked)
{
    typeAssembleAndLoad();
    bringEditor();
    // The PC's own line edited: its mark goes at once.
    clickLine(2);
    key(Qt::Key_End);
    QTest::keyClicks(text, QStringLiteral("0"));
    EXPECT_EQ(pcLines(), std::vector<int>{});
    key(Qt::Key_Backspace); // as listed again
    EXPECT_EQ(pcLines(), std::vector<int>{2});
    clickLine(callLine);
    key(Qt::Key_End);
    QTest::keyClicks(text, QStringLiteral(" ; edited"));
    key(Qt::Key_F7);
    EXPECT_EQ(sim.machine->pc(), 1);
    EXPECT_EQ(pcLines(), std::vector<int>{});
    key(Qt::Key_F7);
    EXPECT_EQ(pcLines(), std::vector<int>{subroutineLine});
}

TEST_F(SourceLines, AnotherSourceOpenedShowsNoMarks)
{
    typeAssembleAndLoad();
    bringEditor();
    sim.machine->setBreakMark(2, true);
    ASSERT_EQ(pcLines(), std::vector<int>{2});
    ASSERT_EQ(breakLines(), std::vector<int>{afterCallLine});
    QFile other(QDir(dir.path()).filePath(QStringLiteral("programs/other.vxs")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("hlt\nhlt\nhlt\nhlt\nhlt\n");
    other.close();
    dialogs.fileAnswer = QStringLiteral("programs/other.vxs");
    choose(QStringLiteral("File"), QStringLiteral("Open..."));
    ASSERT_EQ(text->document()->blockCount(), 6);
    EXPECT_EQ(pcLines(), std::vector<int>{});
    EXPECT_EQ(breakLines(), std::vector<int>{});
}

TEST_F(SourceLines, AWordWrittenOverSinceTheLoadMarksNoLine)
{
    typeAssembleAndLoad();
    key(Qt::Key_F7);
    ASSERT_EQ(pcLines(), std::vector<int>{callLine});
    // A tape read into the program's place, or a store, changes the words without a load:
    // the word now under the PC is no longer the one its line gave.
    sim.access->storeWord(2, 0x1111);
    key(Qt::Key_F7); // the call: the PC at the subroutine, whose word stays
    EXPECT_EQ(pcLines(), std::vector<int>{subroutineLine});
    key(Qt::Key_F7);
    key(Qt::Key_F7); // back to the word after the call, written over
    EXPECT_EQ(sim.machine->pc(), 2);
    EXPECT_EQ(pcLines(), std::vector<int>{});
}

TEST_F(SourceLines, LoadingAnotherProgramClearsTheMap)
{
    typeAssembleAndLoad();
    ASSERT_EQ(pcLines(), std::vector<int>{2});
    QFile other(QDir(dir.path()).filePath(QStringLiteral("programs/other.vxh")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("B103\n8704\nB201\n0000\n1111\n5870\n"); // the same words, loaded by LOAD PRG
    other.close();
    sim.machine->load_program("programs/other");
    EXPECT_EQ(sim.memoryMapWindow->windowTitle(), QStringLiteral("other.vxh"));
    EXPECT_EQ(pcLines(), std::vector<int>{});
    key(Qt::Key_F7);
    EXPECT_EQ(pcLines(), std::vector<int>{});
}

TEST_F(SourceLines, AProgramAssembledByMorsk2GetsNoSourceLines)
{
    typeAssembleAndLoad();
    ASSERT_EQ(pcLines(), std::vector<int>{2});
    // A stand-in morsk2 that writes nothing: tavika's listing and hex file stay as they were.
    const QString morsk2 = QDir(dir.path()).filePath(QStringLiteral("morsk2"));
    QFile script(morsk2);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho Seems OK\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    choose(QStringLiteral("Assembler"), QStringLiteral("morsk2"));
    choose(QStringLiteral("File"), QStringLiteral("Save&Assemble..."));
    choose(QStringLiteral("File"), QStringLiteral("Load..."));
    ASSERT_EQ(sim.access->memoryWord(0), 0xB103);
    EXPECT_EQ(pcLines(), std::vector<int>{});
}

TEST_F(SourceLines, ChoosingMorsk2AfterTavikaAssembledKeepsTheLines)
{
    typeAssembleAndLoad();
    choose(QStringLiteral("Assembler"), QStringLiteral("morsk2"));
    choose(QStringLiteral("File"), QStringLiteral("Load..."));
    EXPECT_EQ(pcLines(), std::vector<int>{2});
}

TEST_F(SourceLines, ThePcLineAndABreakLineAreDrawnInColoursOfTheirOwn)
{
    typeAssembleAndLoad();
    bringEditor();
    key(Qt::Key_F7); // the PC on the call
    clickMargin(afterCallLine);
    auto* area = static_cast<SourceArea*>(text);
    const QImage shot = sim.editorWindow->grab().toImage();
    if (const QByteArray folder = qgetenv("TAVIK_SHOT_DIR"); !folder.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("editorSourceLines.png")));
    // A point of each line far right of its text, and the middle of its mark in the strip.
    const auto textPoint = [&](int line) {
        const QRect box = text->cursorRect(QTextCursor(text->document()->findBlockByNumber(line - 1)));
        return text->viewport()->mapTo(sim.editorWindow, QPoint(text->viewport()->width() - 4, box.center().y()));
    };
    const auto marginPixel = [&](int line) {
        return shot.pixelColor(area->margin()->mapTo(sim.editorWindow, marginPoint(line)));
    };
    EXPECT_EQ(shot.pixelColor(textPoint(callLine)), QColor::fromString(QLatin1String("darkgreen")));
    EXPECT_EQ(shot.pixelColor(textPoint(afterCallLine)), QColor::fromString(QLatin1String("darkred")));
    EXPECT_EQ(shot.pixelColor(textPoint(5)), QColor::fromString(QLatin1String("midnightblue")));
    EXPECT_EQ(marginPixel(callLine), QColor::fromString(QLatin1String("lightgreen")));
    EXPECT_EQ(marginPixel(afterCallLine), QColor::fromString(QLatin1String("red")));
    EXPECT_EQ(marginPixel(5), QColor::fromString(QLatin1String("navy")));
}

} // namespace
