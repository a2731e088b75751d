#include "editor/processRunner.h"

#include <QProcess>
#include <QStringList>

ChildOutput QtProcessRunner::run(const ChildCommand& command, const QString& workingDir,
                                 std::chrono::milliseconds timeLimit)
{
    QProcess child;
    child.setWorkingDirectory(workingDir);
    child.setProgram(QString::fromStdString(command.program));
    QStringList arguments;
    for (const std::string& argument : command.arguments)
        arguments << QString::fromStdString(argument);
    child.setArguments(arguments);
    child.start(QIODevice::ReadOnly);
    ChildOutput output;
    if (!child.waitForStarted(-1))
        return output;
    // A crash counts as an error, for which the wait says false too: only a child still
    // running has run out of time.
    const bool ended =
        child.waitForFinished(static_cast<int>(timeLimit.count())) || child.state() == QProcess::NotRunning;
    if (ended) {
        output.end = child.exitStatus() == QProcess::NormalExit ? ChildEnd::Finished : ChildEnd::Crashed;
    } else {
        // A hung assembler would hold every window: it is ended, keeping what it wrote so far.
        output.end = ChildEnd::TimedOut;
        child.kill();
        child.waitForFinished(-1);
    }
    output.standardOutput = child.readAllStandardOutput();
    output.standardError = child.readAllStandardError();
    return output;
}
