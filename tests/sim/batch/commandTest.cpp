// The runner reached through the real program: the command line handed over before any
// window exists, the offscreen platform picked with no display at all.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

// Starts the simulator binary as a child process in a temporary folder and judges it by exit
// status, standard output and standard error. Each test writes its small programs, passes the
// arguments to startIn, waits for the end and then reads the results. The environment is inherited
// less three variables, so a display or platform set on the test machine cannot hide a program
// that needs one.
QProcessEnvironment noDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

// ASSERT_TRUE returns from this helper alone, so the calling test goes on after a failure. The
// file closes as it leaves scope, which puts the bytes on disk before the program starts.
void writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& contents)
{
    QFile file(QDir(dir.path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// The program started as a teacher starts it: in the folder, with no display.
void startIn(QProcess& sim, const QTemporaryDir& dir, const QStringList& arguments)
{
    sim.setProcessEnvironment(noDisplay());
    sim.setWorkingDirectory(dir.path());
    sim.start(QStringLiteral(TAVIKSIM_BINARY), arguments);
}

TEST(BatchCommand, RunsWithNoDisplayAndWritesOneLinePerFile)
{
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("p.vxh"), "B107\n0000\n");

    QProcess sim;
    startIn(sim, dir, {QStringLiteral("--batch"), QStringLiteral("p.vxh"), QStringLiteral("q.vxh")});
    ASSERT_TRUE(sim.waitForFinished(60000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 1) << "q.vxh does not exist";
    const QList<QByteArray> lines = sim.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(R"({"file":"p.vxh","stop":"Halt","instructions":1,)")) << lines[0].constData();
    EXPECT_TRUE(lines[1].startsWith(R"({"file":"q.vxh","stop":"q.vxh cannot be read: No such file or directory",)")) << lines[1].constData();
}

TEST(BatchCommand, FilesRunAtOnceGiveTheLinesAndStatusOfFilesRunInTurn)
{
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("a.vxh"), "4101\n4102\n0000\n");
    writeFile(dir, QStringLiteral("b.vxh"), "B103\n5001\n");
    writeFile(dir, QStringLiteral("c.vxh"), "4201\n1221\n0000\n");
    writeFile(dir, QStringLiteral("t.vx8"), "-O--O.---\n");
    const auto run = [&](const QString& jobs) {
        QProcess sim;
        startIn(sim, dir,
                {QStringLiteral("--batch"), QStringLiteral("--jobs"), jobs, QStringLiteral("--keypad"), QStringLiteral("7,9"),
                 QStringLiteral("--max-instructions"), QStringLiteral("300"), QStringLiteral("--tape"),
                 QStringLiteral("t.vx8"), QStringLiteral("a.vxh"), QStringLiteral("b.vxh"), QStringLiteral("c.vxh")});
        // The lambda returns a value, so the ASSERT form, with its bare return, would not compile
        // here.
        EXPECT_TRUE(sim.waitForFinished(60000));
        return std::make_pair(sim.exitCode(), sim.readAllStandardOutput());
    };
    const auto [oneStatus, oneAtATime] = run(QStringLiteral("1"));
    const auto [threeStatus, allAtOnce] = run(QStringLiteral("3"));
    EXPECT_EQ(oneStatus, 3) << "b.vxh runs to the limit";
    EXPECT_EQ(threeStatus, oneStatus);
    EXPECT_EQ(allAtOnce.count('\n'), 3);
    // Comparing all the bytes checks the order too: c.vxh may be done while b.vxh is still using
    // up its 300 instructions, and its line must still come third.
    EXPECT_EQ(allAtOnce, oneAtATime);
}

TEST(BatchCommand, ResultsThatCannotBeWrittenAreToldWithAStatusOfTheirOwn)
{
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("p.vxh"), "B107\n0000\n");
    QProcess sim;
    // Every write to /dev/full fails for lack of space. The program itself halts, so status 4
    // comes from the failed write alone.
    sim.setStandardOutputFile(QStringLiteral("/dev/full"));
    startIn(sim, dir, {QStringLiteral("--batch"), QStringLiteral("p.vxh")});
    ASSERT_TRUE(sim.waitForFinished(60000));
    EXPECT_EQ(sim.exitCode(), 4);
    EXPECT_TRUE(sim.readAllStandardError().startsWith("taviksim: cannot write the results: No space left on device"));
}

// A file's line is out as soon as it is known, not when the class is done: a teacher watching
// (or a run cut short) has every finished line, whole.
TEST(BatchCommand, EachFilesLineIsOutAsSoonAsItIsKnown)
{
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("quick.vxh"), "B107\n0000\n");
    writeFile(dir, QStringLiteral("spin.vxh"), "B107\n5001\n");
    writeFile(dir, QStringLiteral("cases.toml"), "[[case]]\nname = \"a\"\npoints = 1\nmax_instructions = 10000000000\n");
    QProcess sim;
    startIn(sim, dir,
            {QStringLiteral("--grade"), QStringLiteral("cases.toml"), QStringLiteral("--jobs"), QStringLiteral("1"),
             QStringLiteral("quick.vxh"), QStringLiteral("spin.vxh")});
    QByteArray out;
    while (!out.contains('\n') && sim.waitForReadyRead(20000))
        out += sim.readAllStandardOutput();
    EXPECT_EQ(sim.state(), QProcess::Running) << "spin.vxh runs for minutes";
    EXPECT_TRUE(out.startsWith(R"({"file":"quick.vxh","points":1,)")) << out.constData();
    EXPECT_TRUE(out.endsWith('\n'));
    sim.kill();
    sim.waitForFinished(60000);
}

// A run cut short by SIGTERM while a case spins: the lines already out are whole, the run says
// on one line how many files it did not grade, ends with the signal's status, and leaves no
// temporary folder behind, not even the one of the source being run.
TEST(BatchCommand, ASignalStopsTheRunWithItsLinesWholeAndNoFolderLeft)
{
    QTemporaryDir dir;
    QTemporaryDir scratch;
    writeFile(dir, QStringLiteral("quick.vxh"), "B107\n0000\n");
    writeFile(dir, QStringLiteral("spin.vxs"), "%c\n. loop  jmp loop\n");
    writeFile(dir, QStringLiteral("cases.toml"), "[[case]]\nname = \"a\"\npoints = 1\nmax_instructions = 10000000000\n");
    QProcess sim;
    QProcessEnvironment environment = noDisplay();
    environment.insert(QStringLiteral("TMPDIR"), scratch.path());
    sim.setProcessEnvironment(environment);
    sim.setWorkingDirectory(dir.path());
    sim.start(QStringLiteral(TAVIKSIM_BINARY),
              {QStringLiteral("--grade"), QStringLiteral("cases.toml"), QStringLiteral("--jobs"), QStringLiteral("1"),
               QStringLiteral("quick.vxh"), QStringLiteral("spin.vxs"), QStringLiteral("quick.vxh")});
    QByteArray out;
    while (!out.contains('\n') && sim.waitForReadyRead(20000))
        out += sim.readAllStandardOutput();
    ASSERT_EQ(sim.state(), QProcess::Running) << "spin.vxs runs for minutes";
    // The source is assembled in the run's folder before its case spins there.
    const QDir temporary(scratch.path());
    ASSERT_EQ(temporary.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);

    ASSERT_EQ(::kill(static_cast<pid_t>(sim.processId()), SIGTERM), 0);
    ASSERT_TRUE(sim.waitForFinished(20000));
    out += sim.readAllStandardOutput();
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(out.startsWith(R"({"file":"quick.vxh","points":1,)")) << out.constData();
    EXPECT_EQ(out.count('\n'), 1) << out.constData();
    EXPECT_TRUE(out.endsWith("}\n")) << out.constData();
    EXPECT_EQ(sim.readAllStandardError(), "taviksim: stopped by SIGTERM: 2 files not graded\n");
    EXPECT_EQ(temporary.entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// A signal while the model solution spins, before any student's file has run: no line, no
// folder left, and one line saying that no file was graded.
TEST(BatchCommand, ASignalWhileTheModelRunsStopsTheGrading)
{
    QTemporaryDir dir;
    QTemporaryDir scratch;
    writeFile(dir, QStringLiteral("quick.vxh"), "B107\n0000\n");
    writeFile(dir, QStringLiteral("spin.vxs"), "%c\n. loop  jmp loop\n");
    writeFile(dir, QStringLiteral("cases.toml"),
              "[[case]]\nname = \"a\"\npoints = 1\nmax_instructions = 10000000000\nmax_seconds = 3600\n"
              "[case.expect]\nstop = \"solution\"\n");
    QProcess sim;
    QProcessEnvironment environment = noDisplay();
    environment.insert(QStringLiteral("TMPDIR"), scratch.path());
    sim.setProcessEnvironment(environment);
    sim.setWorkingDirectory(dir.path());
    sim.start(QStringLiteral(TAVIKSIM_BINARY),
              {QStringLiteral("--grade"), QStringLiteral("cases.toml"), QStringLiteral("--solution"),
               QStringLiteral("spin.vxs"), QStringLiteral("quick.vxh"), QStringLiteral("quick.vxh")});
    // The model is assembled in a folder inside the run's own, and then runs for an hour.
    const QDir temporary(scratch.path());
    const auto modelAssembled = [&] {
        const QStringList runs = temporary.entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        return runs.size() == 1 && !QDir(temporary.filePath(runs.front())).isEmpty();
    };
    QDeadlineTimer patience(20000);
    while (!modelAssembled() && !patience.hasExpired() && sim.state() != QProcess::NotRunning)
        sim.waitForFinished(5);
    ASSERT_TRUE(modelAssembled()) << sim.readAllStandardError().constData();

    ASSERT_EQ(::kill(static_cast<pid_t>(sim.processId()), SIGTERM), 0);
    ASSERT_TRUE(sim.waitForFinished(20000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 128 + SIGTERM);
    EXPECT_EQ(sim.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(sim.readAllStandardError(), "taviksim: stopped by SIGTERM: 2 files not graded\n");
    EXPECT_EQ(temporary.entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// --batch and --trace stopped by a signal while a program spins: as a grading run, the lines out
// are whole, one line on the error output says what was left, the status is the signal's and
// no temporary folder is left, the one the spinning source was assembled in included.
struct Stopped {
    const char* name;
    QStringList arguments;
    int signal;
    const char* says; // the error output's line, up to its first number
    const char* tail; // and after it
};

void PrintTo(const Stopped& stopped, std::ostream* os)
{
    *os << stopped.name;
}

class StoppedRun : public ::testing::TestWithParam<Stopped> {};

TEST_P(StoppedRun, EndsWithItsLinesWholeAndNoFolderLeft)
{
    const Stopped& stopped = GetParam();
    QTemporaryDir dir;
    QTemporaryDir scratch;
    writeFile(dir, QStringLiteral("quick.vxh"), "B107\n0000\n");
    writeFile(dir, QStringLiteral("spin.vxs"), "%c\n. loop  jmp loop\n");
    QProcess sim;
    QProcessEnvironment environment = noDisplay();
    environment.insert(QStringLiteral("TMPDIR"), scratch.path());
    sim.setProcessEnvironment(environment);
    sim.setWorkingDirectory(dir.path());
    sim.start(QStringLiteral(TAVIKSIM_BINARY), stopped.arguments);
    QByteArray out;
    while (!out.contains('\n') && sim.waitForReadyRead(20000))
        out += sim.readAllStandardOutput();
    ASSERT_EQ(sim.state(), QProcess::Running) << "spin.vxs runs for minutes";
    const QDir temporary(scratch.path());
    ASSERT_EQ(temporary.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1)
        << "the source is assembled in a temporary folder";

    ASSERT_EQ(::kill(static_cast<pid_t>(sim.processId()), stopped.signal), 0);
    ASSERT_TRUE(sim.waitForFinished(20000));
    out += sim.readAllStandardOutput();
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 128 + stopped.signal);
    EXPECT_TRUE(out.startsWith("{")) << out.constData();
    EXPECT_TRUE(out.endsWith("}\n")) << out.right(200).constData();
    const QByteArray err = sim.readAllStandardError();
    EXPECT_TRUE(err.startsWith(stopped.says)) << err.constData();
    EXPECT_TRUE(err.endsWith(stopped.tail)) << err.constData();
    EXPECT_EQ(err.count('\n'), 1) << err.constData();
    EXPECT_EQ(temporary.entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StoppedRun,
    ::testing::Values(
        Stopped{"batch_on_SIGINT",
                {QStringLiteral("--batch"), QStringLiteral("--jobs"), QStringLiteral("1"),
                 QStringLiteral("--max-instructions"), QStringLiteral("10000000000"), QStringLiteral("quick.vxh"),
                 QStringLiteral("spin.vxs"), QStringLiteral("quick.vxh")},
                SIGINT, "taviksim: stopped by SIGINT: 2 files not run", ""},
        Stopped{"trace_on_SIGHUP",
                {QStringLiteral("--trace"), QStringLiteral("--max-instructions"), QStringLiteral("10000000000"),
                 QStringLiteral("spin.vxs")},
                SIGHUP, "taviksim: stopped by SIGHUP after ", " instructions\n"}),
    [](const ::testing::TestParamInfo<Stopped>& info) { return std::string(info.param.name); });

} // namespace
