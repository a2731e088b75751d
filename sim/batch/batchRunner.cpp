#include "batch/batchRunner.h"

#include "batch/batchSession.h"
#include "batch/runReport.h"
#include "batch/tapeRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <deque>
#include <memory>

BatchRunner::BatchRunner(Write out_, Write err_, QString workingDir_, QString program_)
    : out(std::move(out_)), err(std::move(err_)), workingDir(std::move(workingDir_)), program(std::move(program_))
{
}

int BatchRunner::Tally::status() const
{
    if (loadFailed)
        return BatchRunner::loadFailed;
    return stopped ? runStoppedOtherwise : allHalted;
}

int BatchRunner::run(const QStringList& arguments)
{
    QString error;
    const std::optional<BatchOptions> options = BatchOptions::parse(arguments, &error);
    if (!options) {
        err(("taviksim: " + error + '\n' + BatchOptions::usage() + '\n').toUtf8());
        return badCommandLine;
    }
    std::optional<QByteArray> tape;
    if (options->tape) {
        tape = TapeRows::read(*options->tape, &error);
        if (!tape) {
            err(("taviksim: " + error + '\n').toUtf8());
            return badCommandLine;
        }
    }

    Tally tally;
    const int jobs = options->jobs > 0 ? options->jobs : std::max(1, QThread::idealThreadCount());
    if (!program.isEmpty() && jobs > 1 && options->files.size() > 1)
        runInProcesses(*options, jobs, tally);
    else
        runHere(*options, tape, tally);
    return tally.status();
}

void BatchRunner::runHere(const BatchOptions& options, const std::optional<QByteArray>& tape, Tally& tally)
{
    for (const QString& file : options.files) {
        // A machine of its own for every file: nothing one program leaves behind (timers,
        // tone attributes, keypad words taken, the tape's head) reaches the next.
        BatchSession session(options, tape, workingDir);
        const RunResult result = session.run(file);
        out(RunReport::jsonLine(result));
        tally.loadFailed = tally.loadFailed || !result.loaded;
        tally.stopped = tally.stopped || (result.loaded && !result.halted);
    }
}

// Files run at once in processes of their own, so that one program that brings its runner
// down costs only its own line. Their lines still come out in the order of the files.
void BatchRunner::runInProcesses(const BatchOptions& options, int jobs, Tally& tally)
{
    std::deque<std::pair<QString, std::unique_ptr<QProcess>>> started;
    qsizetype next = 0;
    const auto startNext = [&] {
        const QString& file = options.files[next++];
        auto child = std::make_unique<QProcess>();
        child->setWorkingDirectory(workingDir);
        child->start(program, options.singleFileArguments(file));
        started.emplace_back(file, std::move(child));
    };
    while (next < options.files.size() && static_cast<int>(started.size()) < jobs)
        startNext();
    while (!started.empty()) {
        auto [file, child] = std::move(started.front());
        started.pop_front();
        child->waitForFinished(-1);
        const QByteArray line = child->readAllStandardOutput();
        const bool finished = child->exitStatus() == QProcess::NormalExit && line.endsWith('\n');
        if (finished && child->exitCode() != badCommandLine) {
            out(line);
            tally.loadFailed = tally.loadFailed || child->exitCode() == loadFailed;
            tally.stopped = tally.stopped || child->exitCode() == runStoppedOtherwise;
        } else {
            err(("taviksim: the run of " + file + " gave no result\n").toUtf8() + child->readAllStandardError());
            tally.stopped = true;
        }
        if (next < options.files.size())
            startNext();
    }
}

bool BatchRunner::wanted(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return BatchOptions::wanted(arguments);
}

int BatchRunner::main(int argc, char* argv[])
{
    // Nothing is drawn: the application object is there for the child processes of a run of
    // several files, and needs no window system.
    QCoreApplication app(argc, argv);
    BatchRunner runner(
        [](const QByteArray& line) {
            std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
            std::fflush(stdout);
        },
        [](const QByteArray& text) { std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr); },
        QDir::currentPath(), QCoreApplication::applicationFilePath());
    return runner.run(QCoreApplication::arguments());
}
