// The outputs of a grading run stopped by a signal: what was graded before it is written in
// full, the files not graded have none.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

// Starts the simulator's grading command on two programs, interrupts it with SIGTERM during the
// second, and checks which output files exist and whether they are complete. The inputs are
// written to a temporary folder that is also the command's working directory, so relative names
// serve both sides. The signal is sent only after a line has appeared on standard output. A
// missing file reads as empty here, just like an empty one.
QByteArray readAll(const QTemporaryDir& dir, const QString& name)
{
    QFile file(QDir(dir.path()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(GradeOutputsCommand, ASignalLeavesTheOutputsOfTheFilesGradedSoFar)
{
    QTemporaryDir dir;
    // The file closes when the lambda returns, so its contents are on disk before the command
    // starts.
    const auto write = [&](const QString& name, const QByteArray& contents) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    };
    write(QStringLiteral("quick.vxh"), "B107\n0000\n");
    write(QStringLiteral("spin.vxh"), "B107\n5001\n");
    write(QStringLiteral("cases.toml"), "[[case]]\nname = \"a\"\npoints = 1\nmax_instructions = 10000000000\n");
    QProcess sim;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The command must grade without an X display.
    environment.remove(QStringLiteral("DISPLAY"));
    sim.setProcessEnvironment(environment);
    sim.setWorkingDirectory(dir.path());
    // One job at a time, with quick.vxh named first, so it is done while spin.vxh is still
    // running.
    sim.start(QStringLiteral(TAVIKSIM_BINARY),
              {QStringLiteral("--grade"), QStringLiteral("cases.toml"), QStringLiteral("--jobs"), QStringLiteral("1"),
               QStringLiteral("--junit"), QStringLiteral("class.xml"), QStringLiteral("--report"),
               QStringLiteral("class.html"), QStringLiteral("--feedback"), QStringLiteral("feedback"),
               QStringLiteral("--results-json"), QStringLiteral("results"), QStringLiteral("quick.vxh"),
               QStringLiteral("spin.vxh")});
    QByteArray out;
    // Each wait lasts at most 20 seconds; a timeout or an early exit ends the loop, and the state
    // check below then tells the two apart.
    while (!out.contains('\n') && sim.waitForReadyRead(20000))
        out += sim.readAllStandardOutput();
    ASSERT_EQ(sim.state(), QProcess::Running) << "spin.vxh runs for minutes";
    // The first file's own outputs are out with its line.
    EXPECT_TRUE(readAll(dir, QStringLiteral("feedback/quick.vxh.txt")).startsWith("quick.vxh: 1 of 1 point\n"));
    EXPECT_TRUE(readAll(dir, QStringLiteral("class.xml")).isEmpty()) << "the class's outputs wait for the class";

    ASSERT_EQ(::kill(static_cast<pid_t>(sim.processId()), SIGTERM), 0);
    ASSERT_TRUE(sim.waitForFinished(20000));
    // The shell convention for death by signal: 128 + 15 gives 143.
    EXPECT_EQ(sim.exitCode(), 128 + SIGTERM);
    const QByteArray xml = readAll(dir, QStringLiteral("class.xml"));
    // The space after the name keeps the enclosing testsuites element out of the count.
    EXPECT_EQ(xml.count("<testsuite "), 1) << xml.constData();
    EXPECT_TRUE(xml.contains(R"(<testsuite name="quick.vxh" tests="1" failures="0")")) << xml.constData();
    // The closing tag shows that the document was finished, not cut off by the signal.
    EXPECT_TRUE(xml.endsWith("</testsuites>\n"));
    const QByteArray page = readAll(dir, QStringLiteral("class.html"));
    EXPECT_EQ(page.count("<tr><td>"), 1) << page.constData();
    EXPECT_TRUE(page.endsWith("</html>\n"));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("results/quick.vxh.json"))));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("results/spin.vxh.json"))));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("feedback/spin.vxh.txt"))));
}

} // namespace
