// Save&Assemble...: the child process, its output under the "RED" mark, failing lines marked
// with "search", and Load... following the verdict.

#include "editorRig.h"


#include <QFileInfo>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// These tests choose entries from the editor's menus and then check the files written, the console
// text, the marked source lines and whether Load... is enabled. Most use EditorRig, whose runner
// starts nothing and returns the answer set beforehand, so the answer has to be in place before
// Save&Assemble... is chosen. The later ones use RealAssemblerRig, which starts tavika or a shell
// script named morsk2 in a scratch directory. Where a test expects Load... to go off, it often
// assembles successfully first, so that there is something to switch off.
const QString file = QStringLiteral("File");
const QString assembleEntry = QStringLiteral("Save&Assemble...");

// Twenty numbered source lines, so that line numbers in the output have lines to mark.
QString twentyLines()
{
    QString text;
    for (int i = 1; i <= 20; ++i)
        text += QStringLiteral("lda r1, %1\r").arg(i);
    return text;
}

TEST(Assembling, SavesThenRunsTavikaOnTheFileWithTheTapeChoice)
{
    EditorRig rig;
    rig.type(QStringLiteral("hlt"));
    rig.choose(QStringLiteral("Tape"), QStringLiteral("PTR8"));
    rig.choose(file, assembleEntry);
    // The saved file ends in a newline although none was typed.
    EXPECT_EQ(rig.read(QStringLiteral("untitled.vxs")), QStringLiteral("hlt\n"));
    ASSERT_EQ(rig.runner.commands.size(), 1u);
    // The program and the source are both named relative to the working directory, and "-t" takes
    // its 8 from the PTR8 entry.
    EXPECT_EQ(rig.runner.commands[0].program, "./tavika");
    EXPECT_EQ(rig.runner.commands[0].arguments,
              (std::vector<std::string>{"-i", "./programs/untitled.vxs", "-t", "8", "-l"}));
    EXPECT_EQ(rig.console(), QStringLiteral("Assembling untitled.vxs Using tavika\nSeems OK\n"));
}

TEST(Assembling, OutputThenErrorsGoUnderTheRedMark)
{
    EditorRig rig;
    // The second field is the child's standard output and the third its error output; the console
    // shows them in that order.
    rig.runner.answer = {ChildEnd::Finished, QByteArray("out line\n"), QByteArray("err line\n")};
    rig.choose(file, assembleEntry);
    EXPECT_EQ(rig.console(), QStringLiteral("Assembling untitled.vxs Using tavika\nout line\nerr line\n"));

    const QTextBlock first = rig.editor->console()->document()->firstBlock();
    EXPECT_FALSE(first.begin().fragment().charFormat().hasProperty(QTextFormat::BackgroundBrush))
        << "the editor's own line is not marked";
    // Starts after the heading and stops at the empty block that the final newline leaves, so just
    // the two child lines are checked for colour.
    for (QTextBlock block = first.next(); block.isValid() && !block.text().isEmpty(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        const QTextCharFormat format = block.begin().fragment().charFormat();
        EXPECT_EQ(format.foreground().color(), QColor::fromString("darkred"));
        EXPECT_EQ(format.background().color(), QColor::fromString("lightyellow"));
    }
}

// One output of the assembler, the source lines it should mark, and whether Load... is still
// enabled after it.
struct RuleCase {
    const char* name;
    const char* output;
    std::vector<int> marked;
    bool loadable;
};

// With Load... enabled by a clean run first: a run whose output holds "Error" disables it.
const RuleCase ruleCases[] = {
    {"TwoLinesNamed", "Error in line 12 and 15\n", {12, 15}, false},
    {"NumberWithAFullStop", "Error at line 12.\n", {}, false},
    {"NoSuchLines", "Error in line 0 and 999\n", {}, false},
    {"Clean", "Seems OK\n", {}, true},
    {"LowerCaseIsNoError", "error in line 3\n", {}, true},
};

class ErrorRule : public ::testing::TestWithParam<RuleCase> {};

// Assembles twice: the runner's default answer turns Load... on, then the case's output decides
// whether it stays on and which lines are marked.
TEST_P(ErrorRule, MarksTheNamedLinesAndDecidesLoad)
{
    const RuleCase& c = GetParam();
    EditorRig rig;
    rig.type(twentyLines());
    rig.choose(file, assembleEntry);
    ASSERT_TRUE(rig.loadEnabled());

    rig.runner.answer = {ChildEnd::Finished, QByteArray(c.output), QByteArray()};
    rig.choose(file, assembleEntry);
    EXPECT_EQ(rig.editor->searchMarkedLines(), c.marked);
    EXPECT_EQ(rig.loadEnabled(), c.loadable);
}

// The generator makes the case name part of the test name, so names may hold only letters, digits
// and underscores, and no two may be equal.
INSTANTIATE_TEST_SUITE_P(Output, ErrorRule, ::testing::ValuesIn(ruleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The heading "Assembling ErrorDemo.vxs Using tavika" is searched as well, so its "Error" counts
// even though the child reports success.
TEST(Assembling, ErrorInTheFileNameMarksEveryNumberAndLeavesLoadOff)
{
    EditorRig rig;
    rig.dialogs.textAnswers.push_back(QStringLiteral("ErrorDemo"));
    rig.choose(file, QStringLiteral("New..."));
    rig.type(twentyLines());
    // The separate words 3 and 5 become marks, while the digits inside "V2.1" do not.
    rig.runner.answer = {ChildEnd::Finished, QByteArray("tavika V2.1\n3 words at 5\nSeems OK\n"), QByteArray()};
    rig.choose(file, assembleEntry);
    EXPECT_EQ(rig.editor->searchMarkedLines(), (std::vector<int>{3, 5}));
    EXPECT_FALSE(rig.loadEnabled());
}

TEST(Assembling, MarksCoverTheWholeLineAndStayWithItUntilTheNextAssembly)
{
    EditorRig rig;
    rig.type(twentyLines());
    rig.runner.answer = {ChildEnd::Finished, QByteArray("Error in line 3\n"), QByteArray()};
    rig.choose(file, assembleEntry);
    // The marks are the source area's extra selections; each has a cursor spanning its line, and
    // that cursor shifts as text is inserted above it.
    const QList<QTextEdit::ExtraSelection> marks = rig.editor->text()->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].cursor.selectedText(), QStringLiteral("lda r1, 3"));
    EXPECT_EQ(marks[0].format.foreground().color(), QColor::fromString("yellow"));
    EXPECT_EQ(marks[0].format.background().color(), QColor(77, 77, 77));

    // Two lines typed above it: the mark moves down with its line.
    rig.editor->text()->moveCursor(QTextCursor::Start);
    rig.type(QStringLiteral("\r\r"));
    EXPECT_EQ(rig.editor->searchMarkedLines(), std::vector<int>{5});

    rig.runner.answer = {ChildEnd::Finished, QByteArray("Seems OK\n"), QByteArray()};
    rig.choose(file, assembleEntry);
    EXPECT_TRUE(rig.editor->searchMarkedLines().empty());
    EXPECT_EQ(rig.console(), QStringLiteral("Assembling untitled.vxs Using tavika\nSeems OK\n")) << "emptied first";
}

TEST(Assembling, TheConsoleShowsItsNewestLine)
{
    EditorRig rig;
    QByteArray output;
    for (int i = 1; i <= 40; ++i)
        output += "output line " + QByteArray::number(i) + '\n';
    rig.runner.answer = {ChildEnd::Finished, output, QByteArray()};
    rig.choose(file, assembleEntry);
    QPlainTextEdit* console = rig.editor->console();
    ASSERT_EQ(console->document()->findBlockByNumber(40).text(), QStringLiteral("output line 40"));
    EXPECT_TRUE(lineInSight(console, 41));

    // The editor's own lines too, however the console was scrolled before.
    console->verticalScrollBar()->setValue(0);
    rig.type(QStringLiteral(".a .a "));
    ASSERT_EQ(console->document()->findBlockByNumber(41).text(), QStringLiteral("Name: .a already in use"));
    EXPECT_TRUE(lineInSight(console, 42));
}

// Sixty lines: far more than the area shows, so a mark may lie out of view either way.
TEST(Assembling, TheFirstMarkedLineIsBroughtIntoSight)
{
    EditorRig rig;
    for (int i = 0; i < 3; ++i)
        rig.type(twentyLines());
    ASSERT_FALSE(lineInSight(rig.editor->text(), 3));

    rig.runner.answer = {ChildEnd::Finished, QByteArray("Error in line 50 and 3\n"), QByteArray()};
    rig.choose(file, assembleEntry);
    EXPECT_TRUE(lineInSight(rig.editor->text(), 3)) << "the topmost of the marks";
    EXPECT_EQ(rig.editor->text()->textCursor().blockNumber(), 2) << "the cursor waits at its start";

    // The view now stands near the top, so this run checks scrolling downwards.
    rig.runner.answer = {ChildEnd::Finished, QByteArray("Error in line 55\n"), QByteArray()};
    rig.choose(file, assembleEntry);
    EXPECT_TRUE(lineInSight(rig.editor->text(), 55));
}

// Shift+Return, Shift+Enter too, end a line like Return: the file gets the lines shown, so
// the assembler's line numbers mark the lines they mean.
TEST(Assembling, LinesEndedWithShiftReturnAreTheLinesTheAssemblerCounts)
{
    EditorRig rig;
    rig.type(QStringLiteral("lda r1, 1"));
    QTest::keyClick(rig.editor->text(), Qt::Key_Return, Qt::ShiftModifier);
    rig.type(QStringLiteral("bogus"));
    QTest::keyClick(rig.editor->text(), Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    rig.type(QStringLiteral("hlt"));
    EXPECT_EQ(rig.editor->text()->document()->blockCount(), 3);

    rig.runner.answer = {ChildEnd::Finished, QByteArray("Error in line 2\n"), QByteArray()};
    rig.choose(file, assembleEntry);
    EXPECT_EQ(rig.read(QStringLiteral("untitled.vxs")), QStringLiteral("lda r1, 1\nbogus\nhlt\n"));
    const QList<QTextEdit::ExtraSelection> marks = rig.editor->text()->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].cursor.selectedText(), QStringLiteral("bogus"));
}

// Load... is on from the clean run, so the failed start has to turn it off. The console names the
// program with the path it was started by.
TEST(Assembling, AnAssemblerThatCannotStartIsNamedAndLoadIsOff)
{
    EditorRig rig;
    rig.choose(file, assembleEntry);
    ASSERT_TRUE(rig.loadEnabled());
    rig.choose(QStringLiteral("Assembler"), QStringLiteral("morsk2"));
    rig.runner.answer = {ChildEnd::NotStarted, {}, {}};
    rig.choose(file, assembleEntry);
    EXPECT_EQ(rig.console(),
              QStringLiteral("Assembling untitled.vxs Using morsk2\nCannot start the assembler ./morsk2\n"));
    EXPECT_FALSE(rig.loadEnabled());
}

TEST(Assembling, LoadIconisesTheEditorThenLoadsTheProgram)
{
    EditorRig rig;
    rig.dialogs.textAnswers.push_back(QStringLiteral("demo"));
    rig.choose(file, QStringLiteral("New..."));
    rig.type(QStringLiteral("hlt"));
    rig.choose(file, assembleEntry);
    rig.choose(file, QStringLiteral("Load..."));
    // The machine is given the source's name, with .vxs, relative to the working directory.
    EXPECT_EQ(rig.machine.loaded, std::vector<QString>{QStringLiteral("programs/demo.vxs")});
    // The rig notes how many programs were loaded at the moment of iconising; had the load come
    // first, this would be 1.
    EXPECT_EQ(rig.iconised, std::vector<std::size_t>{0}) << "iconised before the load";
}

// The real programs, started in a scratch working directory.
struct RealAssemblerRig : EditorRig {
    // The base is constructed before processes and destroyed after it, so the editor may start
    // programs only while a test body is running.
    explicit RealAssemblerRig(std::chrono::milliseconds assemblerTimeLimit = std::chrono::seconds(30))
        : EditorRig(&processes, -2, assemblerTimeLimit)
    {
        // The editor starts ./tavika, so the link must have exactly this name. No morsk2 exists
        // until a test writes one.
        QFile::link(QStringLiteral(TAVIKA_PROGRAM), QDir(dir.path()).filePath(QStringLiteral("tavika")));
    }
    // A stand-in morsk2 that runs the shell commands `body`.
    void standInMorsk2Script(const QString& body)
    {
        const QString script = QDir(dir.path()).filePath(QStringLiteral("morsk2"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\n%1\n").arg(body).toUtf8());
        // The script must be closed before it is started: that flushes it, and Linux refuses to
        // execute a file still open for writing.
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
    // A stand-in morsk2: writes its arguments to morsk2.args, one a line, and prints `output`.
    void standInMorsk2(const QString& output)
    {
        // printf repeats its format for each argument, so an argument containing a space still
        // takes one line. `output` is placed between single quotes and must not contain one.
        standInMorsk2Script(QStringLiteral("printf '%s\\n' \"$@\" > morsk2.args\nprintf '%s\\n' '%1'").arg(output));
    }
    QStringList morsk2Arguments() const
    {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("morsk2.args")));
        // A value no real argument list would equal, so a script that never ran shows up plainly
        // in the failed comparison.
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not run>")};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QtProcessRunner processes;
};

TEST(RealTavika, ACleanSourceAssemblesAndEnablesLoad)
{
    RealAssemblerRig rig;
    rig.dialogs.textAnswers.push_back(QStringLiteral("clean"));
    rig.choose(file, QStringLiteral("New..."));
    rig.type(QStringLiteral("lda r1, 5\radd r2, r1, r1\rhlt"));
    rig.choose(file, assembleEntry);
    EXPECT_TRUE(rig.console().contains(QStringLiteral("Seems OK"))) << rig.console().toStdString();
    EXPECT_TRUE(rig.loadEnabled());
    EXPECT_TRUE(rig.editor->searchMarkedLines().empty());
    // One word of four hex digits per line: "lda r1, 5" gives B105.
    EXPECT_EQ(rig.read(QStringLiteral("clean.vxh")), QStringLiteral("B105\n1211\n0000\n"));
}

TEST(RealTavika, AFailingLineIsMarkedAndLoadDisabled)
{
    RealAssemblerRig rig;
    rig.dialogs.textAnswers.push_back(QStringLiteral("failing"));
    rig.choose(file, QStringLiteral("New..."));
    rig.type(QStringLiteral("lda r1, 5\rhlt"));
    rig.choose(file, assembleEntry);
    ASSERT_TRUE(rig.loadEnabled()) << rig.console().toStdString();

    rig.editor->text()->moveCursor(QTextCursor::End);
    rig.type(QStringLiteral("\r; a comment\rbogus r1\rhlt"));
    rig.choose(file, assembleEntry);
    EXPECT_TRUE(rig.console().contains(QStringLiteral("Can't understand opcode: bogus"))) << rig.console().toStdString();
    EXPECT_EQ(rig.editor->searchMarkedLines(), std::vector<int>{4});
    EXPECT_FALSE(rig.loadEnabled()) << "a partial hex file is not offered for loading";
}

// The four slips assemble as before, each with a warning: no "Error" in it, so Load...
// is offered and no line is marked; the listing lies beside the program.
TEST(RealTavika, WarningsLeaveLoadEnabledAndTheListingIsWritten)
{
    RealAssemblerRig rig;
    rig.dialogs.textAnswers.push_back(QStringLiteral("slips"));
    rig.choose(file, QStringLiteral("New..."));
    rig.type(QStringLiteral("st r2,$40\rsys 101\rld r9,5\rjmp 300"));
    rig.choose(file, assembleEntry);

    const QStringList warnings = rig.console().split(QLatin1Char('\n')).filter(QStringLiteral("Warning"));
    // Five console lines contain "Warning" for four source lines, so the loop asks for at least
    // one per line, not exactly one.
    ASSERT_EQ(warnings.size(), 5) << rig.console().toStdString();
    for (int line = 1; line <= 4; ++line)
        EXPECT_EQ(warnings.filter(QStringLiteral("Warning in line %1:").arg(line)).isEmpty(), false) << line;
    EXPECT_FALSE(rig.console().contains(QStringLiteral("Error"))) << rig.console().toStdString();
    EXPECT_TRUE(rig.console().endsWith(QStringLiteral("Seems OK\n")));
    EXPECT_TRUE(rig.loadEnabled());
    EXPECT_TRUE(rig.editor->searchMarkedLines().empty());
    // The numbers are cut to hex fields: 101 is 65 in 4065, and 300 is 12C in 512C.
    EXPECT_EQ(rig.read(QStringLiteral("slips.vxh")), QStringLiteral("E002\n4065\n9105\n512C\n"));
    // Each listing row holds the word's place, the word, the source line number and the source
    // text.
    EXPECT_EQ(rig.read(QStringLiteral("slips.vxl")),
              QStringLiteral("00  E002      1  st r2,$40\n01  4065      2  sys 101\n02  9105      3  ld r9,5\n"
                             "03  512C      4  jmp 300\n"));
}

// The name with a space must arrive as a single argument. Unlike tavika, morsk2 gets the name
// without .vxs, and the tape choice is joined to its option: -hm8 with PTR8, -hm with None.
TEST(StandInMorsk2, GetsItsArgumentListFromTheWorkingDirectory)
{
    RealAssemblerRig rig;
    rig.standInMorsk2(QStringLiteral("morsk2 done"));
    rig.dialogs.textAnswers.push_back(QStringLiteral("two words"));
    rig.choose(file, QStringLiteral("New..."));
    rig.choose(QStringLiteral("Assembler"), QStringLiteral("morsk2"));
    rig.choose(QStringLiteral("Tape"), QStringLiteral("PTR8"));
    rig.choose(file, assembleEntry);
    EXPECT_EQ(rig.morsk2Arguments(), (QStringList{"-hm8", "./programs/two words"}));
    EXPECT_TRUE(rig.console().endsWith(QStringLiteral("morsk2 done\n"))) << rig.console().toStdString();
    // The script never prints "Seems OK"; output without "Error" is enough.
    EXPECT_TRUE(rig.loadEnabled());

    rig.choose(QStringLiteral("Tape"), QStringLiteral("None"));
    rig.choose(file, assembleEntry);
    EXPECT_EQ(rig.morsk2Arguments(), (QStringList{"-hm", "./programs/two words"}));
}

struct Morsk2Case {
    const char* name;
    const char* output;
    std::vector<int> marked;
};

// Both outputs contain "Error", so Load... stays off even where the full stop keeps 12 from being
// marked.
const Morsk2Case morsk2Cases[] = {
    {"TwoLines", "Error in line 12 and 15", {12, 15}},
    {"FullStopAfterTheNumber", "Error at line 12.", {}},
};

class StandInMorsk2Output : public ::testing::TestWithParam<Morsk2Case> {};

TEST_P(StandInMorsk2Output, IsReadByTheErrorRule)
{
    const Morsk2Case& c = GetParam();
    RealAssemblerRig rig;
    rig.standInMorsk2(QString::fromLatin1(c.output));
    rig.choose(QStringLiteral("Assembler"), QStringLiteral("morsk2"));
    rig.type(twentyLines());
    rig.choose(file, assembleEntry);
    EXPECT_EQ(rig.editor->searchMarkedLines(), c.marked);
    EXPECT_FALSE(rig.loadEnabled());
}

INSTANTIATE_TEST_SUITE_P(Output, StandInMorsk2Output, ::testing::ValuesIn(morsk2Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A shell body to run as morsk2 and the line the console must end with, given without its newline.
struct EndCase {
    const char* name;
    const char* script;
    const char* lastLine;
};

// An assembler that dies or hangs says nothing of its files; the hang is cut short after the
// time limit, which this rig sets to 0.2 s.
const EndCase endCases[] = {
    {"Crashes", "kill -SEGV $$", "The assembler ./morsk2 crashed"},
    {"CrashesAfterSayingAllIsWell", "echo 'Seems OK'; kill -SEGV $$", "The assembler ./morsk2 crashed"},
    {"Hangs", "exec sleep 60", "The assembler ./morsk2 ran longer than 0.2 s and was stopped"},
};

class AnAssemblerThatDoesNotEnd : public ::testing::TestWithParam<EndCase> {};

// How the child ended counts as well as what it printed: "Seems OK" followed by a crash still
// leaves Load... off.
TEST_P(AnAssemblerThatDoesNotEnd, IsReportedAndLoadStaysOff)
{
    const EndCase& c = GetParam();
    RealAssemblerRig rig(std::chrono::milliseconds(200));
    // In the scripts, $$ is the shell's own process number, so the started process itself dies of
    // the signal. exec replaces the shell with sleep, so stopping the child stops the sleep too.
    rig.standInMorsk2Script(QString::fromLatin1(c.script));
    rig.choose(QStringLiteral("Assembler"), QStringLiteral("morsk2"));
    rig.choose(file, assembleEntry);
    EXPECT_TRUE(rig.console().endsWith(QString::fromLatin1(c.lastLine) + QLatin1Char('\n'))) << rig.console().toStdString();
    EXPECT_FALSE(rig.loadEnabled());
}

INSTANTIATE_TEST_SUITE_P(StandInMorsk2, AnAssemblerThatDoesNotEnd, ::testing::ValuesIn(endCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StandInMorsk2, AMissingProgramIsReportedByName)
{
    RealAssemblerRig rig;
    rig.choose(QStringLiteral("Assembler"), QStringLiteral("morsk2"));
    rig.choose(file, assembleEntry);
    EXPECT_TRUE(rig.console().endsWith(QStringLiteral("Cannot start the assembler ./morsk2\n")))
        << rig.console().toStdString();
    EXPECT_FALSE(rig.loadEnabled());
}

} // namespace
