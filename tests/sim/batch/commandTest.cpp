// The runner reached through the real program: the command line handed over before any
// window exists, the offscreen platform picked with no display at all.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(BatchCommand, RunsWithNoDisplayAndWritesOneLinePerFile)
{
    QTemporaryDir dir;
    QFile program(QDir(dir.path()).filePath(QStringLiteral("p.vxh")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("B107\n0000\n");
    program.close();

    QProcess sim;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    sim.setProcessEnvironment(environment);
    sim.setWorkingDirectory(dir.path());
    sim.start(QStringLiteral(TAVIKSIM_BINARY), {QStringLiteral("--batch"), QStringLiteral("p.vxh"), QStringLiteral("q.vxh")});
    ASSERT_TRUE(sim.waitForFinished(60000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 1) << "q.vxh does not exist";
    const QList<QByteArray> lines = sim.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(R"({"file":"p.vxh","stop":"Halt","instructions":1,)")) << lines[0].constData();
    EXPECT_TRUE(lines[1].startsWith(R"({"file":"q.vxh","stop":"Filename q.vxh not found",)")) << lines[1].constData();
}

} // namespace
