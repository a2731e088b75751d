// New..., Open..., Save... and SaveAs... in the programs folder, chosen from the File menu.

#include "editorRig.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Drives the editor through its menus and checks four things after a choice: the source files on
// disk, the text shown, the window title and whether Load... is enabled. A test builds its own
// EditorRig, queues the answers a dialog will get, and only then chooses the entry, because the
// dialog is answered while the choice runs. Refusals and failures are read from the console, often
// as exactly one line, so it has to be empty beforehand. Failures are made real with folders,
// pipes, links and a lowered file size limit. The Edit menu tests at the end use the same rig with
// a scripted clipboard.
const QString file = QStringLiteral("File");

// Makes "Load..." enabled the way a user does: a clean assembly.
void assembleCleanly(EditorRig& rig)
{
    // This also writes untitled.vxs, so tests that call the helper find that file in the programs
    // folder afterwards.
    rig.choose(file, QStringLiteral("Save&Assemble..."));
    // An ASSERT in a helper returns from the helper only. The calling test is marked failed but
    // runs on.
    ASSERT_TRUE(rig.loadEnabled());
    // Callers go on to count console lines, so whatever the assembly printed has to go first.
    rig.editor->console()->clear();
}

// The newline goes into the file and not into the editor: nine characters typed give ten bytes
// saved, while the text area still holds nine.
TEST(Files, SaveAtStartWritesUntitledWithANewlineAdded)
{
    EditorRig rig;
    rig.type(QStringLiteral("lda r1, 5"));
    rig.choose(file, QStringLiteral("Save..."));
    EXPECT_EQ(rig.read(QStringLiteral("untitled.vxs")), QStringLiteral("lda r1, 5\n"));
    EXPECT_EQ(rig.text(), QStringLiteral("lda r1, 5")) << "the text stays";
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("untitled.vxs"));
}

TEST(Files, SaveReplacesWhatTheFileHeld)
{
    EditorRig rig;
    // The old text is longer than the new one on purpose: a write over it without cutting the file
    // short would leave its tail behind "hlt\n".
    rig.write(QStringLiteral("untitled.vxs"), QStringLiteral("a much longer old text\nof two lines\n"));
    rig.type(QStringLiteral("hlt"));
    rig.choose(file, QStringLiteral("Save..."));
    EXPECT_EQ(rig.read(QStringLiteral("untitled.vxs")), QStringLiteral("hlt\n"));
}

TEST(Files, NewWithAFreshNameStartsAnEmptySource)
{
    EditorRig rig;
    rig.type(QStringLiteral(".top hlt"));
    // Without a label here, the empty map checked after New... would prove nothing.
    ASSERT_EQ(rig.labelMap(), QStringList{QStringLiteral(".top")});
    assembleCleanly(rig);
    // The name is given without an extension, and the file that appears is demo.vxs.
    rig.dialogs.textAnswers.push_back(QStringLiteral("demo"));
    rig.choose(file, QStringLiteral("New..."));

    // Calling back() on an empty list is undefined, so the test has to stop here if no dialog was
    // asked.
    ASSERT_FALSE(rig.dialogs.asked.empty());
    EXPECT_EQ(rig.dialogs.asked.back().kind, QStringLiteral("text"));
    EXPECT_EQ(rig.dialogs.asked.back().title, QStringLiteral("New File"));
    EXPECT_EQ(rig.dialogs.asked.back().text, QStringLiteral("Name"));
    EXPECT_EQ(rig.read(QStringLiteral("demo.vxs")), QString());
    EXPECT_EQ(rig.text(), QString());
    EXPECT_TRUE(rig.labelMap().isEmpty());
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("demo.vxs"));
    EXPECT_EQ(rig.editor->currentFileName(), QStringLiteral("demo.vxs"));
    // The assembly above had enabled Load..., so it is New... that turns it off: the fresh source
    // has not been assembled.
    EXPECT_FALSE(rig.loadEnabled());
}

// Names that New... and SaveAs... do not take: each leaves everything but the console alone.
struct RefusedCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    const char* entry;
    // The answer given to the name dialog, passed on exactly as written, spaces and tabs included.
    const char* typed;
    // Only the start of the line is compared, so a case may leave out the reason that follows, as
    // NewBeginningWithASpace does.
    const char* consoleStart;
};

// The "in use" cases rely on the demo.vxs that the test writes first. The extension is settled
// before the look-up: "demo.txt" turns into demo.vxs, which exists, and the message names that
// file. Messages about a refused name quote it as typed instead, and put it in quotation marks
// when a space at either end would be hard to see.
const RefusedCase refusedCases[] = {
    {"NewInUse", "New...", "demo", "File demo.vxs already exists"},
    {"NewInUseOtherExtension", "New...", "demo.txt", "File demo.vxs already exists"},
    {"NewParentFolder", "New...", "../escape", "File name ../escape refused"},
    {"NewSubFolder", "New...", "sub/demo", "File name sub/demo refused"},
    {"NewAbsolute", "New...", "/tmp/escape", "File name /tmp/escape refused"},
    {"SaveAsInUse", "SaveAs...", "demo", "File demo.vxs already exists"},
    {"SaveAsParentFolder", "SaveAs...", "../escape", "File name ../escape refused"},
    {"SaveAsBackSlash", "SaveAs...", "..\\escape", "File name ..\\escape refused"},
    {"NewBlank", "New...", "   ", "File name refused: the name is empty"},
    {"NewEndingInASpace", "New...", "demo ", "File name \"demo \" refused: a name may not begin or end with a space"},
    {"NewBeginningWithASpace", "New...", " demo", "File name \" demo\" refused"},
    {"SaveAsBlank", "SaveAs...", "\t", "File name refused: the name is empty"},
    {"SaveAsEndingInASpace", "SaveAs...", "demo.txt ", "File name \"demo.txt \" refused"},
};

// Has no members of its own; it gives TEST_P and the instantiation below a common suite name and
// the parameter type.
class RefusedNames : public ::testing::TestWithParam<RefusedCase> {};

// The state is built up before the refused entry is chosen: a file to collide with, a label, and
// an enabled Load.... Each later check then has something that a wrongly accepted name would
// change.
TEST_P(RefusedNames, AreReportedInOneConsoleLineAndChangeNothingElse)
{
    const RefusedCase& c = GetParam();
    EditorRig rig;
    rig.write(QStringLiteral("demo.vxs"), QStringLiteral("old text\n"));
    rig.type(QStringLiteral(".keep hlt"));
    assembleCleanly(rig);

    rig.dialogs.textAnswers.push_back(QString::fromLatin1(c.typed));
    rig.choose(file, QString::fromLatin1(c.entry));

    // The console text ends in a newline, so a plain split would give an empty last part. Skipping
    // empty parts makes one message count as one line.
    const QStringList lines = rig.console().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Stops before lines[0] is read from an empty list.
    ASSERT_EQ(lines.size(), 1) << rig.console().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QString::fromLatin1(c.consoleStart))) << lines[0].toStdString();
    EXPECT_EQ(rig.text(), QStringLiteral(".keep hlt"));
    EXPECT_EQ(rig.labelMap(), QStringList{QStringLiteral(".keep")});
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("untitled.vxs"));
    EXPECT_EQ(rig.editor->currentFileName(), QStringLiteral("untitled.vxs"));
    EXPECT_TRUE(rig.loadEnabled());
    EXPECT_EQ(rig.read(QStringLiteral("demo.vxs")), QStringLiteral("old text\n"));
    // From programs/, "../escape" would land here, one folder up, in the rig's own directory.
    EXPECT_FALSE(QFileInfo::exists(QDir(rig.dir.path()).filePath(QStringLiteral("escape.vxs"))));
    // "sub/demo" must not bring its folder into being either, even if the file itself were then
    // refused.
    EXPECT_FALSE(QFileInfo::exists(QDir(rig.dir.path()).filePath(QStringLiteral("programs/sub"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/escape.vxs")));
    // An empty name makes path() give the programs folder itself. Hidden files are listed too, so
    // a leftover whose name begins with a dot would show. entryList sorts by name, hence demo
    // before untitled; the second file comes from assembleCleanly.
    EXPECT_EQ(QDir(rig.path(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("demo.vxs"), QStringLiteral("untitled.vxs")}))
        << "no file made";
}

// The lambda replaces the default numbering, so a failure reads as NewAndSaveAs/RefusedNames with
// the case's name at the end, such as NewInUse.
INSTANTIATE_TEST_SUITE_P(NewAndSaveAs, RefusedNames, ::testing::ValuesIn(refusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Files, SaveAsWritesTheTextUnderTheNewName)
{
    EditorRig rig;
    rig.type(QStringLiteral("hlt"));
    rig.choose(file, QStringLiteral("Save..."));
    assembleCleanly(rig);
    // The carriage return is typed as the Return key, so the text becomes two lines. They are
    // typed after the last save, which is why untitled.vxs keeps one line and copy.vxs gets two.
    rig.type(QStringLiteral("\rhlt"));
    rig.dialogs.textAnswers.push_back(QStringLiteral("copy.txt"));
    rig.choose(file, QStringLiteral("SaveAs..."));
    EXPECT_EQ(rig.read(QStringLiteral("copy.vxs")), QStringLiteral("hlt\nhlt\n"));
    EXPECT_EQ(rig.read(QStringLiteral("untitled.vxs")), QStringLiteral("hlt\n")) << "the old file stays";
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("copy.vxs"));
    EXPECT_EQ(rig.text(), QStringLiteral("hlt\nhlt"));
    // Typing after an assembly does not disable Load..., as the failed save test further down
    // shows, so it is SaveAs... that does so here.
    EXPECT_FALSE(rig.loadEnabled());
}

// Names the programs folder does not take: too long for the file system, or a folder that
// takes no files (stood for by a plain file in the folder's place, which stops root too).
struct UncreatableCase {
    const char* name;
    const char* entry;
    // Picks the obstacle: true puts a plain file where the programs folder was and types "demo";
    // false leaves the folder alone and types a name that is too long.
    bool folderTakesNoFiles;
};

const UncreatableCase uncreatableCases[] = {
    {"NewTooLong", "New...", false},
    {"SaveAsTooLong", "SaveAs...", false},
    {"NewFolderTakesNoFiles", "New...", true},
    {"SaveAsFolderTakesNoFiles", "SaveAs...", true},
};

class UncreatableNames : public ::testing::TestWithParam<UncreatableCase> {};

// Unlike the refused names above, these pass the editor's own rules and fail only when the file is
// to be created, so the message is "Cannot create" with a reason after it.
TEST_P(UncreatableNames, AreRefusedInOneConsoleLineAndChangeNothingElse)
{
    const UncreatableCase& c = GetParam();
    EditorRig rig;
    rig.type(QStringLiteral(".keep hlt"));
    assembleCleanly(rig);
    const QString programs = QDir(rig.dir.path()).filePath(QStringLiteral("programs"));
    // This has to come after assembleCleanly, which needs a working folder to save into. The QFile
    // is closed when the block ends, leaving an empty plain file under the folder's name.
    if (c.folderTakesNoFiles) {
        ASSERT_TRUE(QDir(programs).removeRecursively());
        QFile plain(programs);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    // With ".vxs" added the long name is 304 bytes, past the 255 that common Linux file systems
    // allow for one name.
    const QString typed = c.folderTakesNoFiles ? QStringLiteral("demo") : QString(300, QLatin1Char('n'));
    rig.dialogs.textAnswers.push_back(typed);
    rig.choose(file, QString::fromLatin1(c.entry));

    const QStringList lines = rig.console().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << rig.console().toStdString();
    // The comparison ends at the colon, as the reason after it differs between the two obstacles.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Cannot create programs/%1.vxs: ").arg(typed))) << lines[0].toStdString();
    EXPECT_EQ(rig.text(), QStringLiteral(".keep hlt"));
    EXPECT_EQ(rig.labelMap(), QStringList{QStringLiteral(".keep")});
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("untitled.vxs"));
    EXPECT_EQ(rig.editor->currentFileName(), QStringLiteral("untitled.vxs"));
    EXPECT_TRUE(rig.loadEnabled());
}

INSTANTIATE_TEST_SUITE_P(NewAndSaveAs, UncreatableNames, ::testing::ValuesIn(uncreatableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A Save that fails (here the file's name is taken by a folder) saves nothing: Save&Assemble
// stops there rather than assembling what an earlier Save left, and Load... stays as it was.
TEST(Files, AFailedSaveStopsTheAssemblyAndLeavesLoadAsItWas)
{
    // Load... must stay as it was, so both starting states are tried: disabled with nothing
    // assembled, and enabled after a clean assembly.
    for (const bool loadable : {false, true}) {
        SCOPED_TRACE(loadable);
        EditorRig rig;
        rig.type(QStringLiteral("hlt"));
        if (loadable)
            assembleCleanly(rig);
        // In the round without an assembly this is what creates untitled.vxs, so that the removal
        // below has a file to remove.
        rig.choose(file, QStringLiteral("Save..."));
        // The loadable round has already run the assembler, so the check below compares with this
        // count and not with zero.
        const std::size_t assembled = rig.runner.commands.size();
        ASSERT_TRUE(QFile::remove(rig.path(QStringLiteral("untitled.vxs"))));
        // A folder cannot be opened for writing, not even by root, so the save fails whoever runs
        // the test.
        ASSERT_TRUE(QDir().mkdir(rig.path(QStringLiteral("untitled.vxs"))));

        rig.type(QStringLiteral("\rhlt"));
        rig.choose(file, QStringLiteral("Save&Assemble..."));
        const QStringList lines = rig.console().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << rig.console().toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Cannot write programs/untitled.vxs: "))) << lines[0].toStdString();
        EXPECT_EQ(rig.runner.commands.size(), assembled) << "nothing assembled";
        EXPECT_EQ(rig.loadEnabled(), loadable);
    }
}

// Ends the process's leave to write files past `bytes` while it lives, as a full disk or a
// used-up quota would: a write is refused only once the data reaches the file.
class FileSizeLimit {
public:
    // A write past the limit normally raises SIGXFSZ, which ends the process. With the signal
    // ignored the write fails with EFBIG instead, so it is ignored before the limit is lowered.
    // Only the soft limit changes: a process without privileges may raise that again up to the
    // hard limit, but could not raise a lowered hard limit.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = before;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undoes the constructor in reverse. The limit goes back first, so there is no moment when the
    // low limit applies while the signal can end the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
    }
    // The limit belongs to the whole process. A copy would restore it when the first of the two is
    // destroyed, while the other is still meant to hold it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limits found at construction. The hard limit in it is carried over unchanged into the
    // lowered pair.
    rlimit before{};
    // What signal() returned, put back on destruction so that later tests see the usual handling.
    void (*oldHandler)(int) = nullptr;
};

TEST(Files, AWriteThatFailsLateKeepsTheOldSourceWholeAndSaysSo)
{
    EditorRig rig;
    rig.write(QStringLiteral("untitled.vxs"), QStringLiteral("old text\n"));
    // With its newline the text takes 2001 bytes against a limit of 1000. The first part can still
    // be written before the refusal, so a save straight into the old file would already have
    // destroyed "old text".
    rig.editor->text()->setPlainText(QString(2000, QLatin1Char('x')));
    {
        // The inner block keeps the limit to the one menu choice, since it would hit other file
        // output of the process as well.
        const FileSizeLimit limit(1000);
        rig.choose(file, QStringLiteral("Save&Assemble..."));
    }
    EXPECT_EQ(rig.read(QStringLiteral("untitled.vxs")), QStringLiteral("old text\n"));
    // The new text needs a place while it is being written; hidden files are listed so that a
    // temporary one with a dot name would be caught.
    EXPECT_EQ(QDir(rig.dir.path() + QStringLiteral("/programs")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("untitled.vxs")})
        << "no half-written file left beside it";
    const QStringList lines = rig.console().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << rig.console().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Cannot write programs/untitled.vxs: "))) << lines[0].toStdString();
    EXPECT_TRUE(rig.runner.commands.empty());
}

// A full disk met by SaveAs: the new name is not taken, its empty file goes, and a later Save
// writes the old file.
TEST(Files, ASaveAsThatCannotWriteLeavesTheTitleTheFolderAndLoadAsTheyWere)
{
    EditorRig rig;
    rig.editor->text()->setPlainText(QString(2000, QLatin1Char('x')));
    // Done before the limit is set, because it has to save the same 2001 bytes. The text is no
    // real program: the assembler's answer is scripted in the rig, so it still counts as clean.
    assembleCleanly(rig);
    rig.dialogs.textAnswers.push_back(QStringLiteral("big"));
    {
        const FileSizeLimit limit(1000);
        rig.choose(file, QStringLiteral("SaveAs..."));
    }
    const QStringList lines = rig.console().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << rig.console().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Cannot write programs/big.vxs: "))) << lines[0].toStdString();
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("untitled.vxs"));
    EXPECT_EQ(rig.editor->currentFileName(), QStringLiteral("untitled.vxs"));
    EXPECT_TRUE(rig.loadEnabled());
    // The folder holds what it held before SaveAs..., so neither big.vxs nor a temporary file is
    // left.
    EXPECT_EQ(QDir(rig.path(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("untitled.vxs")});

    // A short text and no limit now: this Save can succeed, and where it lands shows which file
    // the editor still regards as its own.
    rig.editor->text()->setPlainText(QStringLiteral("hlt"));
    rig.choose(file, QStringLiteral("Save..."));
    EXPECT_EQ(rig.read(QStringLiteral("untitled.vxs")), QStringLiteral("hlt\n"));
    EXPECT_FALSE(QFileInfo::exists(rig.path(QStringLiteral("big.vxs"))));
}

// Uses lstat and not stat, so a link to a pipe does not count as a pipe. A path that does not
// exist gives false.
bool isPipe(const QString& path)
{
    // The word struct is needed, as stat is also the name of a function, which hides the type.
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// A source kept elsewhere and linked into programs/ is saved into the file the link names:
// the link stays a link, and nothing is left beside either.
TEST(Files, SaveThroughALinkWritesIntoTheFileItNames)
{
    EditorRig rig;
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath(QStringLiteral("real.vxs"));
    QFile old(real);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old text\n");
    old.close();
    // QFile::link takes the target first and the link's own path second, so untitled.vxs in
    // programs/ points at real.vxs.
    ASSERT_TRUE(QFile::link(real, rig.path(QStringLiteral("untitled.vxs"))));

    rig.type(QStringLiteral("hlt"));
    rig.choose(file, QStringLiteral("Save&Assemble..."));
    EXPECT_EQ(rig.read(QStringLiteral("untitled.vxs")), QStringLiteral("hlt\n"));
    // Replacing the file by renaming a new one onto the link's path would leave a regular file
    // here, with an empty link target.
    EXPECT_EQ(QFileInfo(rig.path(QStringLiteral("untitled.vxs"))).symLinkTarget(), real) << "still the same link";
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("real.vxs")});
    // The System flag adds broken links and special files to the listing, which are otherwise
    // passed over.
    EXPECT_EQ(QDir(rig.path(QString())).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("untitled.vxs")});
    // The save counts as a success, so the assembly went ahead.
    EXPECT_EQ(rig.runner.commands.size(), 1u);
}

// Save replaces a file whole, so what is not a regular file, named by a link or standing in the
// source's place, is left alone: a pipe here stands for any device, pipe or socket.
TEST(Files, SaveRefusesWhatIsNotARegularFileAndLeavesItAlone)
{
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked);
        EditorRig rig;
        QTemporaryDir elsewhere;
        // The pipe either lies in another folder with a link to it in the source's place, or takes
        // that place itself. Either way it is the only entry in its folder, which the count
        // further down relies on.
        const QString pipe = linked ? elsewhere.filePath(QStringLiteral("pipe")) : rig.path(QStringLiteral("untitled.vxs"));
        ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (linked) {
            ASSERT_TRUE(QFile::link(pipe, rig.path(QStringLiteral("untitled.vxs"))));
        }

        rig.type(QStringLiteral("hlt"));
        rig.choose(file, QStringLiteral("Save&Assemble..."));
        const QStringList lines = rig.console().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << rig.console().toStdString();
        // Here the whole line is compared, reason included, because the text comes from the editor
        // and not from the system. For a link it also names the target.
        const QString reason = linked ? QStringLiteral("it is a link to %1, which is a named pipe, not a regular file").arg(pipe)
                                      : QStringLiteral("it is a named pipe, not a regular file");
        EXPECT_EQ(lines[0], QStringLiteral("Cannot write programs/untitled.vxs: ") + reason);
        EXPECT_TRUE(isPipe(pipe)) << "the pipe is still a pipe";
        EXPECT_EQ(QFileInfo(rig.path(QStringLiteral("untitled.vxs"))).isSymLink(), linked);
        // Looks in the pipe's own folder: elsewhere when linked, programs/ when not. Without the
        // System flag the pipe would not be listed and the count would be 0.
        EXPECT_EQ(QDir(QFileInfo(pipe).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
                  1) << "nothing left beside it";
        EXPECT_TRUE(rig.runner.commands.empty()) << "nothing assembled";
    }
}

// Bytes that are not UTF-8 are Latin-1 letters: shown as such and written back unchanged.
TEST(Files, ALatin1SourceKeepsItsBytes)
{
    EditorRig rig;
    // The literal is split after \xa0 because a hex escape takes as many hex digits as follow, and
    // would swallow 1985. The byte e9 followed by a space is not valid UTF-8, which is what makes
    // this a Latin-1 source.
    const QByteArray latin1("; caf\xe9 \xa9\xa0" "1985\nhlt"); // \xa0: a no-break space
    rig.writeBytes(QStringLiteral("old.vxs"), latin1);
    rig.dialogs.fileAnswer = rig.path(QStringLiteral("old.vxs"));
    rig.choose(file, QStringLiteral("Open..."));
    EXPECT_EQ(rig.text(), QStringLiteral("; caf\u00e9 \u00a9\u00a0" "1985\nhlt"));

    rig.editor->text()->moveCursor(QTextCursor::End);
    rig.type(QStringLiteral(" ; "));
    // The event is sent with its text spelled out, since the letter is outside ASCII.
    QTest::sendKeyEvent(QTest::Click, rig.editor->text(), Qt::Key_Udiaeresis, QStringLiteral("\u00fc"), Qt::NoModifier);
    // Set before the choice, as the runner replies while Save&Assemble... runs. Its output holds
    // the same e9 byte as the source.
    rig.runner.answer = {ChildEnd::Finished, QByteArray("caf\xe9 Seems OK\n"), QByteArray()};
    rig.choose(file, QStringLiteral("Save&Assemble..."));
    // The typed letter is saved as the single byte fc, not as the two bytes c3 bc that UTF-8 would
    // use, so the file stays in one encoding.
    EXPECT_EQ(rig.readBytes(QStringLiteral("old.vxs")), latin1 + " ; \xfc\n");
    EXPECT_TRUE(rig.console().contains(QStringLiteral("caf\u00e9 Seems OK"))) << "the assembler's echo reads alike";
}

// Characters that the text area shows differently from what they are, a no-break space and a
// line separator inside a line, are saved as they were read.
TEST(Files, AUtf8SourceKeepsNoBreakSpacesAndLineSeparators)
{
    EditorRig rig;
    // c2 a0 is the no-break space and e2 80 a8 the line separator U+2028. The literal is split
    // before b, which is itself a hex digit.
    const QByteArray utf8("; a\xc2\xa0" "b \xe2\x80\xa8 c\nhlt");
    rig.writeBytes(QStringLiteral("odd.vxs"), utf8);
    rig.dialogs.fileAnswer = rig.path(QStringLiteral("odd.vxs"));
    rig.choose(file, QStringLiteral("Open..."));
    // Only the \n starts a new block: "; a b ... c" is one and "hlt" the other.
    EXPECT_EQ(rig.editor->text()->document()->blockCount(), 2) << "the separator is no line end of the file";
    rig.choose(file, QStringLiteral("Save..."));
    EXPECT_EQ(rig.readBytes(QStringLiteral("odd.vxs")), utf8 + "\n");
}

// A new or opened source starts its own history: UnDo stops at its start, and Save cannot
// bring the text before it into the new file.
TEST(Files, NewAndOpenStartANewUndoHistory)
{
    for (const char* entry : {"New...", "Open..."}) {
        SCOPED_TRACE(entry);
        EditorRig rig;
        rig.write(QStringLiteral("prog.vxs"), QStringLiteral("hlt\n"));
        rig.dialogs.fileAnswer = rig.path(QStringLiteral("prog.vxs"));
        // Both answers are prepared in both rounds; New... uses the name and Open... the file.
        rig.dialogs.textAnswers.push_back(QStringLiteral("fresh"));
        rig.type(QStringLiteral("lda r1, 1"));
        rig.choose(file, QString::fromLatin1(entry));
        // Empty after New..., and "hlt\n" after Open....
        const QString started = rig.text();
        // More steps than needed, so that an older history, if it were kept, would show in the
        // text.
        for (int i = 0; i < 3; ++i)
            rig.choose(QStringLiteral("Edit"), QStringLiteral("UnDo"));
        EXPECT_EQ(rig.text(), started);
        rig.choose(file, QStringLiteral("Save..."));
        // This gives "\n" for the new file and "hlt\n\n" for the opened one. If "lda r1, 1" came
        // back, it would be seen here too.
        EXPECT_EQ(rig.read(rig.editor->currentFileName()), started + QLatin1Char('\n'));

        // The new history works as usual.
        rig.type(QStringLiteral("x"));
        rig.choose(QStringLiteral("Edit"), QStringLiteral("UnDo"));
        EXPECT_EQ(rig.text(), started);
    }
}

TEST(Files, CancelledDialogsChangeNothing)
{
    EditorRig rig;
    rig.type(QStringLiteral(".keep hlt"));
    assembleCleanly(rig);
    // Both rounds share one rig, so the second also shows that the first cancel left nothing
    // behind.
    for (const char* entry : {"New...", "SaveAs..."}) {
        SCOPED_TRACE(entry);
        rig.choose(file, QString::fromLatin1(entry)); // no answer: Cancel
        EXPECT_EQ(rig.text(), QStringLiteral(".keep hlt"));
        EXPECT_EQ(rig.labelMap(), QStringList{QStringLiteral(".keep")});
        EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("untitled.vxs"));
        EXPECT_TRUE(rig.loadEnabled());
        EXPECT_EQ(rig.console(), QString());
    }
    EXPECT_EQ(QDir(rig.dir.path() + QStringLiteral("/programs")).entryList(QDir::Files),
              QStringList{QStringLiteral("untitled.vxs")});

    // Open... disables Load... before it asks; a cancel keeps the rest.
    rig.choose(file, QStringLiteral("Open..."));
    EXPECT_EQ(rig.text(), QStringLiteral(".keep hlt"));
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("untitled.vxs"));
    EXPECT_EQ(rig.labelMap(), QStringList{QStringLiteral(".keep")});
    EXPECT_FALSE(rig.loadEnabled());
}

TEST(Files, OpenShowsTheSourceAndFillsTheLabelMapFromItsNamesFile)
{
    EditorRig rig;
    rig.type(QStringLiteral(".old hlt"));
    // The source writes ". start" with a space and the names file ".start" without one. The label
    // map checked below has the second form, so it was filled from the names file.
    rig.write(QStringLiteral("prog.vxs"), QStringLiteral(". start lda r1, size\n#size 4\nhlt\n"));
    rig.write(QStringLiteral("prog.vxm"), QStringLiteral(".start   00\n#size   0004\n"));
    rig.dialogs.fileAnswer = rig.path(QStringLiteral("prog.vxs"));
    rig.choose(file, QStringLiteral("Open..."));

    ASSERT_FALSE(rig.dialogs.asked.empty());
    EXPECT_EQ(rig.dialogs.asked.back().title, QStringLiteral("Open File"));
    // For a file dialog the recorded text is the folder it starts in.
    EXPECT_EQ(rig.dialogs.asked.back().text, QDir(rig.dir.path()).filePath(QStringLiteral("programs")));
    EXPECT_EQ(rig.text(), QStringLiteral(". start lda r1, size\n#size 4\nhlt\n"));
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("prog.vxs"));
    EXPECT_EQ(rig.labelMap(), (QStringList{QStringLiteral(".start"), QStringLiteral("#size")}));

    // Names read from the file are in use for the typing too.
    rig.editor->text()->moveCursor(QTextCursor::End);
    // The cursor is on the empty last line, and the space after the name completes it. The name
    // was never typed here before, so the message can only come from what the names file supplied.
    rig.type(QStringLiteral(".start "));
    EXPECT_EQ(rig.console(), QStringLiteral("Name: .start already in use\n"));
}

TEST(Files, OpenWithoutANamesFileLeavesTheLabelMapEmpty)
{
    EditorRig rig;
    // The label typed here must go although no names file exists to replace it.
    rig.type(QStringLiteral(".old hlt"));
    rig.write(QStringLiteral("plain.vxs"), QStringLiteral("hlt\n"));
    rig.dialogs.fileAnswer = rig.path(QStringLiteral("plain.vxs"));
    rig.choose(file, QStringLiteral("Open..."));
    EXPECT_TRUE(rig.labelMap().isEmpty());
    EXPECT_EQ(rig.text(), QStringLiteral("hlt\n"));
}

// A names file that is not a regular file is passed over unread: opening a named pipe would wait
// for a writer that may never come. Should the editor open it after all, a writer comes after a
// while and hands it a label, so the test fails there instead of hanging.
TEST(Files, OpenPassesOverANamesFileThatIsNotARegularFile)
{
    EditorRig rig;
    rig.write(QStringLiteral("prog.vxs"), QStringLiteral("hlt\n"));
    const QByteArray pipe = QFile::encodeName(rig.path(QStringLiteral("prog.vxm")));
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);

    // Guards opened. rescued needs no lock, as it is read only after join().
    std::mutex lock;
    std::condition_variable changed;
    bool opened = false;
    bool rescued = false;
    // Started before Open... because a blocked editor would hold up this thread. From here to
    // join() no ASSERT may be used: returning early would destroy a thread that can still be
    // joined, which ends the process.
    std::thread writer([&] {
        std::unique_lock<std::mutex> held(lock);
        // True as soon as opened is set, so a passing test does not wait out the five seconds.
        // False means the time ran out with Open... still not finished.
        if (changed.wait_for(held, std::chrono::seconds(5), [&] { return opened; }))
            return;
        // Opening both ends never waits, and wakes a reader that waits for a writer.
        const int end = ::open(pipe.constData(), O_RDWR);
        if (end < 0)
            return;
        const char names[] = ".piped   00\n";
        // One less than sizeof leaves out the string's closing zero: 12 bytes are written of 13.
        rescued = ::write(end, names, sizeof names - 1) > 0;
        ::close(end);
    });

    const auto started = std::chrono::steady_clock::now();
    rig.dialogs.fileAnswer = rig.path(QStringLiteral("prog.vxs"));
    rig.choose(file, QStringLiteral("Open..."));
    const auto took = std::chrono::steady_clock::now() - started;
    {
        const std::lock_guard<std::mutex> held(lock);
        // Set under the lock, so the change cannot fall between the writer's test of the flag and
        // its going to sleep, where the notification would be lost.
        opened = true;
    }
    changed.notify_one();
    writer.join();

    EXPECT_FALSE(rescued) << "the editor waited on the pipe";
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_TRUE(rig.labelMap().isEmpty());
    EXPECT_EQ(rig.text(), QStringLiteral("hlt\n")) << "the source itself is opened";
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("prog.vxs"));
    EXPECT_TRUE(isPipe(QString::fromLocal8Bit(pipe))) << "the pipe is left as it was";
}

TEST(Files, OpeningAndSavingAgainAddsOneNewline)
{
    // Save adds its newline whether or not the text ends in one, and Open... keeps the one in the
    // file. So "hlt\n" comes back as "hlt\n\n", and grows by one with each such round.
    EditorRig rig;
    rig.write(QStringLiteral("prog.vxs"), QStringLiteral("hlt\n"));
    rig.dialogs.fileAnswer = rig.path(QStringLiteral("prog.vxs"));
    rig.choose(file, QStringLiteral("Open..."));
    rig.choose(file, QStringLiteral("Save..."));
    EXPECT_EQ(rig.read(QStringLiteral("prog.vxs")), QStringLiteral("hlt\n\n"));
}

TEST(Files, ASourceOpenedElsewhereIsSavedIntoPrograms)
{
    EditorRig rig;
    QTemporaryDir elsewhere;
    QFile outside(elsewhere.filePath(QStringLiteral("away.vxs")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("hlt");
    outside.close();
    // Only the file's name is carried over: the path outside is opened, and Save writes away.vxs
    // in the programs folder.
    rig.dialogs.fileAnswer = outside.fileName();
    rig.choose(file, QStringLiteral("Open..."));
    rig.choose(file, QStringLiteral("Save..."));
    EXPECT_EQ(rig.read(QStringLiteral("away.vxs")), QStringLiteral("hlt\n"));
}

TEST(Files, AFileThatCannotBeReadIsIgnored)
{
    EditorRig rig;
    rig.type(QStringLiteral("hlt"));
    // The dialog answers with a path where no file exists; the text and title must stay those of
    // the current source.
    rig.dialogs.fileAnswer = rig.path(QStringLiteral("missing.vxs"));
    rig.choose(file, QStringLiteral("Open..."));
    EXPECT_EQ(rig.text(), QStringLiteral("hlt"));
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("untitled.vxs"));
}

TEST(Files, OpenAndNewRestoreAMinimisedEditor)
{
    EditorRig rig;
    // No answers are queued, so both dialogs are cancelled: the window is restored even when
    // nothing is opened or created.
    for (const char* entry : {"Open...", "New..."}) {
        SCOPED_TRACE(entry);
        rig.window.showMinimized();
        ASSERT_TRUE(rig.window.isMinimized());
        rig.choose(file, QString::fromLatin1(entry));
        EXPECT_FALSE(rig.window.isMinimized());
    }
}

// The Edit menu, with the clipboard answered by the test's script.
TEST(EditMenu, CopyPasteClearUndoAndRedo)
{
    EditorRig rig;
    const QString edit = QStringLiteral("Edit");
    rig.type(QStringLiteral("add r1"));
    // Something has to be there beforehand, or an emptied clipboard could not be told from an
    // untouched one. The scripted clipboard is an optional, and nullopt means empty.
    rig.dialogs.clipboard = QStringLiteral("stale");
    rig.choose(edit, QStringLiteral("Copy"));
    EXPECT_EQ(rig.dialogs.clipboard, std::nullopt) << "no selection: the clipboard is emptied";
    rig.choose(edit, QStringLiteral("Paste"));
    EXPECT_EQ(rig.text(), QStringLiteral("add r1")) << "nothing to paste";

    QTextCursor cursor = rig.editor->text()->textCursor();
    cursor.setPosition(0);
    // Keeping the anchor at 0 while moving to 3 selects "add".
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    rig.editor->text()->setTextCursor(cursor);
    rig.choose(edit, QStringLiteral("Copy"));
    EXPECT_EQ(rig.dialogs.clipboard, QStringLiteral("add"));
    // Moving the cursor also drops the selection; otherwise Paste would replace "add" instead of
    // appending.
    rig.editor->text()->moveCursor(QTextCursor::End);
    rig.choose(edit, QStringLiteral("Paste"));
    EXPECT_EQ(rig.text(), QStringLiteral("add r1add"));

    rig.choose(edit, QStringLiteral("UnDo"));
    EXPECT_EQ(rig.text(), QStringLiteral("add r1"));
    rig.choose(edit, QStringLiteral("ReDo"));
    EXPECT_EQ(rig.text(), QStringLiteral("add r1add"));

    rig.choose(edit, QStringLiteral("Clear Selection"));
    EXPECT_EQ(rig.text(), QStringLiteral("add r1add")) << "no selection";
    // textCursor() returns a copy, so it is fetched again and has to be set back to take effect.
    // Positions 3 to 6 of "add r1add" are " r1", which leaves "addadd".
    cursor = rig.editor->text()->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    rig.editor->text()->setTextCursor(cursor);
    rig.choose(edit, QStringLiteral("Clear Selection"));
    EXPECT_EQ(rig.text(), QStringLiteral("addadd"));
}

// A pasted line separator would show as a line that the saved file and the assembler's line
// numbers do not have: pasted by the menu, by the keyboard or dropped, it is a line end.
TEST(EditMenu, PastedLineSeparatorsBecomeLineEnds)
{
    EditorRig rig;
    // The menu's Paste takes its text from the scripted dialogs, while Ctrl+V below reads the
    // system clipboard, so each way in has its own source.
    rig.dialogs.clipboard = QStringLiteral("add r1\u2028hlt");
    rig.choose(QStringLiteral("Edit"), QStringLiteral("Paste"));
    EXPECT_EQ(rig.text(), QStringLiteral("add r1\nhlt"));
    EXPECT_EQ(rig.editor->text()->document()->blockCount(), 2);

    // Starts a new line, so that the second paste does not run on from "hlt".
    rig.press(Qt::Key_Return);
    QGuiApplication::clipboard()->setText(QStringLiteral("nop\u2028nop"));
    QTest::keyClick(rig.editor->text(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rig.text(), QStringLiteral("add r1\nhlt\nnop\nnop"));
    // The lines are add r1, hlt, nop and nop. A separator kept as it was would leave only three
    // blocks.
    EXPECT_EQ(rig.editor->text()->document()->blockCount(), 4);
}

TEST(EditMenu, ClearAllEmptiesTextHintAndLabelMapButKeepsTheName)
{
    EditorRig rig;
    rig.choose(QStringLiteral("Hints"), QStringLiteral("On"));
    // The label fills the map and "add " brings up the hint, so Clear All has something of each to
    // remove.
    rig.type(QStringLiteral(".top add "));
    ASSERT_TRUE(rig.hintShown());
    rig.choose(QStringLiteral("Edit"), QStringLiteral("Clear All"));
    EXPECT_EQ(rig.text(), QString());
    EXPECT_FALSE(rig.hintShown());
    EXPECT_TRUE(rig.labelMap().isEmpty());
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("untitled.vxs"));
    // Qt's clear() and setPlainText() wipe the undo history, so Clear All has to remove the text
    // as an ordinary edit for this step to bring it back.
    rig.choose(QStringLiteral("Edit"), QStringLiteral("UnDo"));
    EXPECT_EQ(rig.text(), QStringLiteral(".top add ")) << "Clear All is one step back";
}

} // namespace
