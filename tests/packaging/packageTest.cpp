/*
 * Checks what users get when the programs are installed: the file list of the Debian package, the
 * programs run from an unpacked copy of it, the licence text and the pages of the user guide. The
 * TAVIK_ macros supply the paths of the package, sources and build at compile time, and external
 * tools such as dpkg-deb, gzip and cmake do the unpacking and installing. Tests that need the
 * package skip themselves when it has not been made, while the licence test and the `cmake
 * --install` test work from the source tree and the build folder. Tests that start a program
 * unpack the package into a temporary folder first and need port 5000 to themselves.
 */
#include "socket_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The programs are started without arguments, so the tests have to meet them on this fixed port.
// Two runs of these tests on one machine would disturb each other.
constexpr quint16 reader_port = 5000;

bool havePackage()
{
    return QFileInfo(QStringLiteral(TAVIK_DEB_PATH)).isFile();
}

constexpr const char* noPackage =
    "no package at " TAVIK_DEB_PATH "; make it with `cmake --build <build folder> --target package` "
    "(the CI script does, then runs these tests again)";

// Runs a command to its end and returns its standard output, or nothing when it failed.
std::optional<QByteArray> output(const QString& program, const QStringList& arguments)
{
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // gives nothing, just as a timeout of two minutes, a crash or a non-zero exit code does. A
    // command that succeeds without printing gives an empty array, which callers can tell from
    // failure.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The paths in the package, without the leading "./", as `dpkg-deb -c` lists them.
QSet<QString> packageFiles()
{
    // A listing that fails leaves this set empty, so a caller must check for that before it looks
    // for single files.
    QSet<QString> files;
    const std::optional<QByteArray> listing = output(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), QStringLiteral(TAVIK_DEB_PATH)});
    if (!listing)
        return files;
    for (const QByteArray& line : listing->split('\n')) {
        // "-rw-r--r-- root/root 1234 2026-12-15 10:00 ./usr/bin/taviksim"
        const qsizetype at = line.indexOf(" ./");
        // The line left after the last line break has no " ./" and is passed over. For the rest, "
        // ./usr/bin/x -> y" becomes "usr/bin/x", and a folder's "usr/bin/" becomes "usr/bin", so
        // links and folders are stored under their plain paths.
        if (at >= 0)
            files.insert(QString::fromUtf8(line.mid(at + 3)).section(QStringLiteral(" -> "), 0, 0).remove(QRegularExpression(QStringLiteral("/$"))));
    }
    return files;
}

TEST(Package, HoldsTheProgramsTheirMenuEntriesAndPages)
{
    if (!havePackage())
        GTEST_SKIP() << noPackage;
    const QSet<QString> files = packageFiles();
    // Stops here when the listing failed, instead of reporting every expected file as missing.
    ASSERT_FALSE(files.isEmpty()) << "dpkg-deb -c listed nothing";

    const struct {
        const char* what;
        const char* path;
    } expected[] = {
        {"simulator", "usr/bin/taviksim"},
        {"assembler", "usr/bin/tavika"},
        {"tape reader", "usr/bin/tapeunit"},
        {"simulator menu entry", "usr/share/applications/taviksim.desktop"},
        {"tape reader menu entry", "usr/share/applications/tapeunit.desktop"},
        {"simulator icon", "usr/share/icons/hicolor/64x64/apps/taviksim.png"},
        {"simulator large icon", "usr/share/icons/hicolor/128x128/apps/taviksim.png"},
        {"tape reader icon", "usr/share/icons/hicolor/64x64/apps/tapeunit.png"},
        {"tape reader large icon", "usr/share/icons/hicolor/128x128/apps/tapeunit.png"},
        {"simulator manual page", "usr/share/man/man1/taviksim.1.gz"},
        {"assembler manual page", "usr/share/man/man1/tavika.1.gz"},
        {"tape reader manual page", "usr/share/man/man1/tapeunit.1.gz"},
        {"copyright", "usr/share/doc/tavik-b/copyright"},
        {"changelog", "usr/share/doc/tavik-b/changelog.Debian.gz"},
        {"grading guide", "usr/share/doc/tavik-b/grading.md.gz"},
        {"the guide's list of pages", "usr/share/doc/tavik-b/README.md.gz"},
        {"source language", "usr/share/doc/tavik-b/assembler.md.gz"},
        {"instruction set", "usr/share/doc/tavik-b/machine.md.gz"},
        {"sys codes and note lengths", "usr/share/doc/tavik-b/devices.md.gz"},
    };
    for (const auto& row : expected)
        EXPECT_TRUE(files.contains(QString::fromUtf8(row.path))) << row.what << ": " << row.path;

    // Everything the programs read at run time, as the build made it.
    const struct {
        const char* what;
        QString from;
        QString filter;
        QString into;
    } folders[] = {
        {"panel images", QStringLiteral(TAVIK_RUN_DIR "/images"), QStringLiteral("*.gif"), QStringLiteral("usr/share/tavik-b/images/")},
        {"note sounds", QStringLiteral(TAVIK_RUN_DIR "/sounds"), QStringLiteral("*.wav"), QStringLiteral("usr/share/tavik-b/sounds/")},
        {"sample programs", QStringLiteral(TAVIK_SAMPLES_DIR), QStringLiteral("*.vxs"), QStringLiteral("usr/share/tavik-b/programs/")},
        {"browser page", QStringLiteral(TAVIK_WEB_DIR), QStringLiteral("*"), QStringLiteral("usr/share/tavik-b/web/")},
    };
    for (const auto& folder : folders) {
        // The names are taken from the folders on disk, so a new image, sound or sample is covered
        // without a change here. Subfolders are not searched.
        const QStringList names = QDir(folder.from).entryList({folder.filter}, QDir::Files);
        // An empty or mistyped folder would give the loop below nothing to check and let the test
        // pass.
        EXPECT_FALSE(names.isEmpty()) << folder.what << ": none in " << folder.from.toStdString();
        for (const QString& name : names)
            EXPECT_TRUE(files.contains(folder.into + name)) << folder.what << ": " << (folder.into + name).toStdString();
    }

    // Every page of the user guide, compressed as Debian keeps its documents.
    const QStringList pages = QDir(QStringLiteral(TAVIK_SOURCE_DIR "/docs")).entryList({QStringLiteral("*.md")}, QDir::Files);
    // Guards against a wrong docs path, with which the loop would check no page at all.
    EXPECT_GT(pages.size(), 5);
    for (const QString& page : pages) {
        const QString installed = QStringLiteral("usr/share/doc/tavik-b/") + page + QStringLiteral(".gz");
        EXPECT_TRUE(files.contains(installed)) << "user guide: " << installed.toStdString();
    }
}

// The package unpacked into a temporary prefix, and a home and a start folder without images/.
class InstalledPackage : public ::testing::Test {
protected:
    // A skip or a failed ASSERT in here also keeps the test body from running, so the bodies can
    // count on an unpacked package and on a port that was free a moment before.
    void SetUp() override
    {
        if (!havePackage())
            GTEST_SKIP() << noPackage;
        // Only whether the connection was made matters here. Without this check the first test
        // could take a foreign server for the tape reader it has just started.
        if (tapeunit::testing::exchange_blocking(reader_port, "", std::chrono::milliseconds(1)).connected)
            GTEST_SKIP() << "something already serves port 5000, which the programs need";
        ASSERT_TRUE(root.isValid());
        // Extracting with -x only copies files out, so it needs no root rights and runs none of
        // the package's install scripts. It makes the prefix folder itself, while the two folders
        // below have to be made by hand.
        ASSERT_TRUE(output(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), QStringLiteral(TAVIK_DEB_PATH), path(QStringLiteral("prefix"))}))
            << "dpkg-deb -x failed";
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("home"))));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("elsewhere"))));
    }

    QString path(const QString& relative) const { return root.filePath(relative); }

    // An installed program, started in a folder without images/ by a user whose home is ours.
    void start(QProcess& process, const QString& program) const
    {
        // The rest of the environment is kept, so that the program still finds its libraries and
        // tools. It has to be set before start(), as a running process does not see later changes.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        // Qt's offscreen platform lets the windows open on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(path(QStringLiteral("elsewhere")));
        process.start(path(QStringLiteral("prefix/usr/bin/")) + program, {});
    }

    // Outlives the QProcess objects local to a test body, so the programs are stopped before this
    // folder is deleted.
    QTemporaryDir root;
};

TEST_F(InstalledPackage, TapeReaderMakesTheHomeFolderOnFirstStartAndServes)
{
    QProcess reader;
    start(reader, QStringLiteral("tapeunit"));
    ASSERT_TRUE(reader.waitForStarted(5000));

    // Serving shows that it got past making its folder and building its window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool listening = false;
    while (!listening && reader.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline) {
        // Serves as the pause between two tries and also lets QProcess notice that the program has
        // ended, so an early exit stops the loop before the 30 seconds are over.
        reader.waitForFinished(50);
        listening = tapeunit::testing::exchange_blocking(reader_port, "", std::chrono::milliseconds(1)).connected;
    }
    const QByteArray errors = reader.readAllStandardError();
    ASSERT_TRUE(listening) << "tapeunit did not serve; it said: " << errors.toStdString();

    const QDir home(path(QStringLiteral("home/tavik-b")));
    for (const QString& sample : QDir(QStringLiteral(TAVIK_SAMPLES_DIR)).entryList({QStringLiteral("*.vxs")}, QDir::Files))
        EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("programs/") + sample)).isFile()) << sample.toStdString();
    const struct {
        const char* link;
        const char* target;
    } links[] = {
        {"images", "prefix/usr/share/tavik-b/images"},
        {"sounds", "prefix/usr/share/tavik-b/sounds"},
        {"tavika", "prefix/usr/bin/tavika"},
    };
    // Compares where each link points, not just that it exists: a link leading to a copy installed
    // elsewhere on the machine would fail.
    for (const auto& link : links)
        EXPECT_EQ(QFileInfo(home.filePath(QString::fromUtf8(link.link))).symLinkTarget(), path(QString::fromUtf8(link.target)))
            << link.link;
    // The program must put its files under the home folder and leave the folder it was started
    // from alone.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("elsewhere/programs"))));

    const tapeunit::testing::Answer answer = tapeunit::testing::exchange_blocking(reader_port, "die");
    EXPECT_TRUE(answer.closed);
    // The result is kept so that a reader that ignores "die" is killed before the ASSERT leaves
    // the test.
    const bool finished = reader.waitForFinished(10000);
    if (!finished)
        reader.kill();
    ASSERT_TRUE(finished);
    EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(reader.exitCode(), 0);
}

TEST_F(InstalledPackage, SimulatorRunsABootProgramMadeByTheLinkedAssembler)
{
    // A boot program that asks the tape reader for a byte: the request reaching port 5000
    // shows the simulator came up in its home folder, with the package's images, and ran it.
    const QDir home(path(QStringLiteral("home/tavik-b")));
    // Making the folder beforehand means the simulator's first start meets a programs folder that
    // already holds a file. The check for hello.vxs further down thus also shows that the samples
    // are added to such a folder.
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("programs"))));
    {
        // The braces close the file at the end of the block, which writes out its content before
        // the assembler reads it.
        QFile source(home.filePath(QStringLiteral("programs/ask.vxs")));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("%c\n        sys $019\n        hlt\n");
    }
    // The first start makes the tavika link; a start of the simulator that fails still does.
    QProcess first;
    start(first, QStringLiteral("taviksim"));
    ASSERT_TRUE(first.waitForStarted(5000));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // A new QFileInfo is built on each pass, so the answer comes from the disk and not from an
    // earlier look.
    while (!QFileInfo(home.filePath(QStringLiteral("tavika"))).isSymLink() && first.state() == QProcess::Running
           && std::chrono::steady_clock::now() < deadline)
        first.waitForFinished(50);
    // The simulator is stopped soon after the link appears, so the check for hello.vxs relies on
    // the samples being in place by then.
    first.kill();
    first.waitForFinished(5000);
    ASSERT_TRUE(QFileInfo(home.filePath(QStringLiteral("tavika"))).isSymLink());
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("programs/hello.vxs"))).isFile());

    // Started through the link and from the home folder, so the relative names resolve there and
    // programb.vxh lands where the second start of the simulator is to find it.
    QProcess assembler;
    assembler.setWorkingDirectory(home.path());
    assembler.start(home.filePath(QStringLiteral("tavika")),
                    {QStringLiteral("-i"), QStringLiteral("programs/ask.vxs"), QStringLiteral("-o"), QStringLiteral("programb.vxh")});
    ASSERT_TRUE(assembler.waitForFinished(30000));
    const QByteArray report = assembler.readAllStandardOutput();
    ASSERT_TRUE(report.contains("Seems OK")) << report.toStdString();
    ASSERT_TRUE(QFileInfo(home.filePath(QStringLiteral("programb.vxh"))).isFile());

    // Plays the tape reader's part. It has to listen before the simulator starts, or the boot
    // program's request could come while nobody answers the port.
    QTcpServer reader;
    ASSERT_TRUE(reader.listen(QHostAddress::LocalHost, reader_port)) << "port 5000 is taken";
    QProcess simulator;
    start(simulator, QStringLiteral("taviksim"));
    ASSERT_TRUE(simulator.waitForStarted(5000));
    const bool asked = reader.waitForNewConnection(60000);
    QByteArray request;
    if (asked) {
        // The socket belongs to the server, which deletes it, so it is only closed here.
        QTcpSocket* connection = reader.nextPendingConnection();
        // waitForReadyRead reports only data that arrives from now on, so bytes already received
        // have to be looked for first.
        if (connection->bytesAvailable() > 0 || connection->waitForReadyRead(10000))
            request = connection->readAll();
        connection->close();
    }
    const bool stillRunning = simulator.state() == QProcess::Running;
    // Stopping the simulator ahead of the ASSERT lets waitForFinished collect the rest of its
    // error output for the failure message.
    simulator.kill();
    simulator.waitForFinished(5000);
    ASSERT_TRUE(asked) << "no request from the boot program; taviksim said: "
                       << simulator.readAllStandardError().toStdString();
    EXPECT_TRUE(stillRunning);
    EXPECT_FALSE(request.isEmpty());
}

// The package's copyright file grants, word for word, the licence the sources carry.
TEST(Licence, CopyrightFileGrantsTheLicenceOfTheSources)
{
    QFile licenceFile(QStringLiteral(TAVIK_SOURCE_DIR "/LICENSE"));
    ASSERT_TRUE(licenceFile.open(QIODevice::ReadOnly | QIODevice::Text)) << "no LICENSE at the top of the sources";
    QFile copyrightFile(QStringLiteral(TAVIK_SOURCE_DIR "/packaging/copyright"));
    ASSERT_TRUE(copyrightFile.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList licence = QString::fromUtf8(licenceFile.readAll()).split(QLatin1Char('\n'));
    const QString copyright = QString::fromUtf8(copyrightFile.readAll());

    ASSERT_GE(licence.size(), 4);
    EXPECT_EQ(licence[0], QStringLiteral("MIT License"));
    EXPECT_EQ(licence[2], QStringLiteral("Copyright (c) 2026 The TAVIK-B developers"));
    EXPECT_TRUE(copyright.contains(QStringLiteral("Files: *\nCopyright: 2026 The TAVIK-B developers\nLicense: Expat\n")));

    // The stand-alone licence paragraph: its lines indented by one blank, "." for a blank line.
    const qsizetype start = copyright.indexOf(QStringLiteral("\nLicense: Expat\n "));
    ASSERT_GE(start, 0) << "no stand-alone Expat licence paragraph";
    QStringList granted;
    // mid(start + 1) steps over the line break that was matched and mid(1) drops the "License:
    // Expat" line. The first line without a leading blank ends the paragraph; until then " ."
    // gives an empty line and " text" gives "text".
    for (const QString& line : copyright.mid(start + 1).split(QLatin1Char('\n')).mid(1)) {
        if (!line.startsWith(QLatin1Char(' ')))
            break;
        granted.append(line == QStringLiteral(" .") ? QString() : line.mid(1));
    }
    QStringList terms = licence.mid(4);
    // A file ending in a line break splits into a last empty string, which has no counterpart in
    // the indented paragraph.
    while (!terms.isEmpty() && terms.last().isEmpty())
        terms.removeLast();
    EXPECT_EQ(granted, terms);
}

// What is wrong with the user guide installed in `docDir`: a page missing, a page that reads
// otherwise than in the sources (a picture link aside, which names the picture beside the
// pages), or a picture link that names no installed file. `links` counts the picture links.
QStringList guideFaults(const QString& docDir, int* links)
{
    // Faults are gathered instead of asserted one by one, so a single run names every bad page and
    // link.
    QStringList faults;
    *links = 0;
    // Captures the target up to the closing bracket or the first blank, so "![Panel](panel.png)"
    // gives "panel.png" and a title after the target is left out.
    const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)"));
    const QDir sources(QStringLiteral(TAVIK_SOURCE_DIR "/docs"));
    for (const QString& page : sources.entryList({QStringLiteral("*.md")}, QDir::Files)) {
        const QString installed = docDir + QLatin1Char('/') + page + QStringLiteral(".gz");
        // gzip fails on a missing page as well as on a damaged one, and both are reported as not
        // installed.
        const std::optional<QByteArray> text = output(QStringLiteral("gzip"), {QStringLiteral("-dc"), installed});
        if (!text) {
            faults << page + QStringLiteral(": not installed as ") + installed;
            continue;
        }
        QFile source(sources.filePath(page));
        if (!source.open(QIODevice::ReadOnly))
            faults << page + QStringLiteral(": cannot be read in the sources");
        QByteArray expected = source.readAll();
        // In the sources a picture is reached as "](../build/docs/panel.png)", which must read
        // "](panel.png)" once installed. Apart from this prefix the comparison is byte for byte.
        expected.replace("](../build/docs/", "](");
        if (*text != expected)
            faults << page + QStringLiteral(": reads otherwise than in the sources");
        // The links are taken from the installed text, so each target is looked up relative to the
        // folder the page really lies in.
        for (const QRegularExpressionMatch& link : picture.globalMatch(QString::fromUtf8(*text))) {
            ++*links;
            const QString target = link.captured(1);
            if (!QFileInfo(docDir + QLatin1Char('/') + target).isFile())
                faults << page + QStringLiteral(": ") + target + QStringLiteral(" is no installed file");
        }
    }
    return faults;
}

// The guide as `cmake --install` lays it out, as a package would hold it: every picture a page
// shows is installed, and the page finds it.
TEST(InstalledGuide, EveryPictureLinkNamesAnInstalledPicture)
{
    // Installs into a throwaway prefix from the existing build folder, so the build has to be
    // complete but no package is needed.
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QProcess install;
    install.start(QStringLiteral(TAVIK_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(TAVIK_BUILD_DIR), QStringLiteral("--prefix"), prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    int links = 0;
    const QStringList faults = guideFaults(prefix.filePath(QStringLiteral("share/doc/tavik-b")), &links);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // If the pattern ever stopped matching, there would be no links and so no link faults. The
    // count keeps that from passing as success.
    EXPECT_GT(links, 5) << "the guide shows pictures of the panel and the editor";
}

TEST(Package, EveryPictureLinkOfItsGuideNamesAPictureInIt)
{
    if (!havePackage())
        GTEST_SKIP() << noPackage;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(output(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), QStringLiteral(TAVIK_DEB_PATH), root.path()}))
        << "dpkg-deb -x failed";
    int links = 0;
    // The package puts its files below usr/, so the guide lies one folder deeper here than under
    // the prefix of `cmake --install`.
    const QStringList faults = guideFaults(root.filePath(QStringLiteral("usr/share/doc/tavik-b")), &links);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(links, 5) << "the guide shows pictures of the panel and the editor";
}

}  // namespace
