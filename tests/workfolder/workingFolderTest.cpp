/*
 * Checks which folder the programs run in, how that folder is filled and what stops a start, using
 * real files in a temporary tree. The fixture builds an installed prefix, a home and a desktop
 * anew for each test. A test adds the files its case needs, then makes a WorkingFolder from the
 * start, executable and home folders and looks at its answers and at the disk. The files come
 * first, so the results hold whether the disk is read at construction or later.
 */
#include "workingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A temporary world: an installed prefix, a home folder and some other folders to start in.
class WorkingFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid root, path() would have no folder to build on.
        ASSERT_TRUE(root.isValid());
        write(QStringLiteral("usr/bin/tavika"), "assembler");
        write(QStringLiteral("usr/share/tavik-b/images/tavik.gif"), "GIF89a logo");
        write(QStringLiteral("usr/share/tavik-b/sounds/60.wav"), "RIFF note");
        write(QStringLiteral("usr/share/tavik-b/programs/hello.vxs"), "; hello\n");
        write(QStringLiteral("usr/share/tavik-b/programs/clock.vxs"), "; clock\n");
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("home"))));
        // The folder home/tavik-b is left out on purpose, so that each test begins as a first
        // start does.
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("desktop"))));
    }

    QString path(const QString& relative) const { return root.filePath(relative); }

    // Makes the parent folders as needed and replaces a file that is already there. It returns
    // void because ASSERT_TRUE leaves the function without a value; a failure ends this helper but
    // not the test that called it.
    void write(const QString& relative, const QByteArray& text) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).path()));
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The "(missing)" text keeps a file that cannot be opened apart from an empty one. Links are
    // followed, so linked files can be read by their path in the home folder.
    QByteArray read(const QString& relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // The installed programs, started from the given folder.
    WorkingFolder installedFrom(const QString& start) const
    {
        return WorkingFolder(path(start), path(QStringLiteral("usr/bin")), path(QStringLiteral("home")));
    }

    // Deletes the tree when the fixture is destroyed, after each test.
    QTemporaryDir root;
};

struct FolderCase {
    const char* name;
    const char* startFolder;   // relative to the temporary root
    const char* binFolder;     // where the executable lies
    const char* makeFirst;     // a file made before the start ("" for none)
    const char* expected;      // the folder run in
};

// The parameter comes through WithParamInterface, since TestWithParam would bring in a second Test
// base beside the fixture's.
class WorkingFolderChoice : public WorkingFolderTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(WorkingFolderChoice, RunsWhereExpected)
{
    const FolderCase& row = GetParam();
    if (*row.makeFirst)
        write(QString::fromUtf8(row.makeFirst), "x");
    const WorkingFolder place(path(QString::fromUtf8(row.startFolder)), path(QString::fromUtf8(row.binFolder)),
                              path(QStringLiteral("home")));
    EXPECT_EQ(place.folder(), QDir::cleanPath(path(QString::fromUtf8(row.expected))));
    // The home folder must be reported as used in exactly the rows that expect it, not merely when
    // the path happens to match.
    EXPECT_EQ(place.usesHomeFolder(), QString::fromUtf8(row.expected) == QLatin1String("home/tavik-b"));
}

// An images folder alone does not make a working folder: holiday.gif sends the start to the home
// folder, while tavik.gif keeps it on the desktop. In build/run no share/tavik-b lies beside the
// executable's folder, so the program stays where it was started.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkingFolderChoice,
    ::testing::Values(
        FolderCase{"InstalledStartedElsewhere", "desktop", "usr/bin", "", "home/tavik-b"},
        FolderCase{"InstalledStartedInAWorkingFolder", "desktop", "usr/bin", "desktop/images/tavik.gif", "desktop"},
        FolderCase{"InstalledStartedBesideUnrelatedImages", "desktop", "usr/bin", "desktop/images/holiday.gif",
                   "home/tavik-b"},
        FolderCase{"NotInstalledStaysWhereStarted", "desktop", "build/run", "build/run/tavika", "desktop"},
        FolderCase{"BuildRunFolderStaysPut", "build/run", "build/run", "build/run/images/tavik.gif",
                   "build/run"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST_F(WorkingFolderTest, FirstStartCopiesTheSamplesAndLinksThePackage)
{
    const WorkingFolder place = installedFrom(QStringLiteral("desktop"));
    // Making the object must not touch the disk; only prepare() creates the folder.
    ASSERT_FALSE(QFileInfo::exists(path(QStringLiteral("home/tavik-b"))));

    EXPECT_EQ(place.prepare(), QStringList());

    EXPECT_EQ(read(QStringLiteral("home/tavik-b/programs/hello.vxs")), "; hello\n");
    EXPECT_EQ(read(QStringLiteral("home/tavik-b/programs/clock.vxs")), "; clock\n");
    // The samples have to be real copies, so that editing one leaves the installed file alone.
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("home/tavik-b/programs/hello.vxs"))).isSymLink());
    const struct {
        const char* link;
        const char* target;
    } links[] = {
        {"home/tavik-b/images", "usr/share/tavik-b/images"},
        {"home/tavik-b/sounds", "usr/share/tavik-b/sounds"},
        {"home/tavik-b/tavika", "usr/bin/tavika"},
    };
    for (const auto& link : links) {
        const QFileInfo info(path(QString::fromUtf8(link.link)));
        EXPECT_TRUE(info.isSymLink()) << link.link;
        EXPECT_EQ(info.symLinkTarget(), path(QString::fromUtf8(link.target))) << link.link;
    }
    // The tavik.gif that marks a working folder is reached here through the images link, so the
    // check has to follow links.
    EXPECT_TRUE(WorkingFolder::isWorkingFolder(place.folder()));
    EXPECT_EQ(read(QStringLiteral("home/tavik-b/sounds/60.wav")), "RIFF note");
}

TEST_F(WorkingFolderTest, LaterStartsKeepWhatTheUserHas)
{
    // Each name that prepare() would fill is taken in a different way: an edited sample, a file
    // where a linked folder would go, a real folder, and a link.
    write(QStringLiteral("home/tavik-b/programs/hello.vxs"), "; my own hello\n");
    write(QStringLiteral("home/tavik-b/sounds"), "a file of mine");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("home/tavik-b/images"))));
    // This link points at nothing. QFileInfo::exists() follows links and would call the name free,
    // so prepare() has to notice the link itself to leave it in place.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone/tavika")), path(QStringLiteral("home/tavik-b/tavika"))));

    // Names already taken are no problem to report, so the list stays empty.
    EXPECT_EQ(installedFrom(QStringLiteral("desktop")).prepare(), QStringList());

    EXPECT_EQ(read(QStringLiteral("home/tavik-b/programs/hello.vxs")), "; my own hello\n");
    EXPECT_EQ(read(QStringLiteral("home/tavik-b/programs/clock.vxs")), "; clock\n");  // a new sample arrives
    EXPECT_EQ(read(QStringLiteral("home/tavik-b/sounds")), "a file of mine");
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("home/tavik-b/images"))).isSymLink());
    EXPECT_EQ(QFileInfo(path(QStringLiteral("home/tavik-b/tavika"))).symLinkTarget(), path(QStringLiteral("gone/tavika")));
}

TEST_F(WorkingFolderTest, AFolderStartedInIsLeftAsItIs)
{
    write(QStringLiteral("desktop/images/tavik.gif"), "x");
    EXPECT_EQ(installedFrom(QStringLiteral("desktop")).prepare(), QStringList());
    // A start in a working folder needs no home folder, and neither samples nor links are added to
    // the folder itself.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("home/tavik-b"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("desktop/programs"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("desktop/tavika"))));
}

TEST_F(WorkingFolderTest, AFileInThePlaceOfTheHomeFolderIsReportedAndLeftAlone)
{
    write(QStringLiteral("home/tavik-b"), "a file in the way");
    const QString home = path(QStringLiteral("home/tavik-b"));
    // Exactly one message is expected: the samples and links that cannot be made either must not
    // add their own.
    EXPECT_EQ(installedFrom(QStringLiteral("desktop")).prepare(),
              QStringList{home + QStringLiteral(" is a file, not a folder")});
    EXPECT_EQ(read(QStringLiteral("home/tavik-b")), "a file in the way");
}

struct ObstacleCase {
    const char* name;
    std::vector<const char*> made;  // files made before the start
    bool inTheWay;
};

class WorkingFolderObstacle : public WorkingFolderTest, public ::testing::WithParamInterface<ObstacleCase> {};

// Only a home folder that cannot be a folder stops the programs, with a message that names it.
TEST_P(WorkingFolderObstacle, StopsTheStartOnlyWhenNoFolderCanBeThere)
{
    for (const char* file : GetParam().made)
        write(QString::fromUtf8(file), "x");
    // Only obstacle() is called, without prepare(), so the answer comes from what is on the disk
    // before anything is made. The program's name is passed in to end the advice in the message.
    const std::optional<QString> obstacle = installedFrom(QStringLiteral("desktop")).obstacle(QStringLiteral("taviksim"));
    if (GetParam().inTheWay)
        EXPECT_EQ(obstacle, path(QStringLiteral("home/tavik-b")) +
                                QStringLiteral(" is a file, not a folder: move it away or rename it, "
                                               "then start taviksim again"));
    else
        EXPECT_EQ(obstacle, std::nullopt);
}

// In the last row the same file blocks the home folder, but the start is on a desktop holding
// tavik.gif, so the home folder is not needed and nothing is in the way.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkingFolderObstacle,
    ::testing::Values(ObstacleCase{"NothingThereYet", {}, false},
                      ObstacleCase{"AFolderThere", {"home/tavik-b/programs/hello.vxs"}, false},
                      ObstacleCase{"AFileThere", {"home/tavik-b"}, true},
                      ObstacleCase{"AFileThereButStartedInAWorkingFolder",
                                   {"home/tavik-b", "desktop/images/tavik.gif"}, false}),
    [](const ::testing::TestParamInfo<ObstacleCase>& info) { return std::string(info.param.name); });

TEST_F(WorkingFolderTest, EnterMakesTheFolderCurrent)
{
    const QString before = QDir::currentPath();
    const WorkingFolder place = installedFrom(QStringLiteral("desktop"));
    // Nothing has called prepare() and home/tavik-b does not exist yet, so enter() has to make the
    // folder before it can change to it.
    const QStringList problems = place.enter();
    const QString entered = QDir::currentPath();
    // The current folder is shared by the whole process. It is put back before the checks, so that
    // later tests do not run in a folder that is deleted with this fixture.
    QDir::setCurrent(before);
    EXPECT_EQ(problems, QStringList());
    EXPECT_EQ(entered, path(QStringLiteral("home/tavik-b")));
}

}  // namespace
