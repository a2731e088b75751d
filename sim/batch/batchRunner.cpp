#include "batch/batchRunner.h"

#include "batch/batchSession.h"
#include "batch/runReport.h"
#include "batch/tapeRows.h"

#include <QApplication>
#include <QDir>


BatchRunner::BatchRunner(Write out_, Write err_, QString workingDir_)
    : out(std::move(out_)), err(std::move(err_)), workingDir(std::move(workingDir_))
{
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

    bool anyLoadFailed = false;
    bool anyStopped = false;
    for (const QString& file : options->files) {
        // A machine of its own for every file: nothing one program leaves behind (timers,
        // tone attributes, keypad words taken, the tape's head) reaches the next.
        BatchSession session(*options, tape, workingDir);
        const RunResult result = session.run(file);
        out(RunReport::jsonLine(result));
        anyLoadFailed = anyLoadFailed || !result.loaded;
        anyStopped = anyStopped || (result.loaded && !result.halted);
    }
    if (anyLoadFailed)
        return loadFailed;
    return anyStopped ? runStoppedOtherwise : allHalted;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BatchRunner runner(
        [](const QByteArray& line) {
            std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
            std::fflush(stdout);
        },
        [](const QByteArray& text) { std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr); },
        QDir::currentPath());
    return runner.run(QCoreApplication::arguments());
}
