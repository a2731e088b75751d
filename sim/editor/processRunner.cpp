#include "editor/processRunner.h"

#include <QProcess>

ChildOutput QtProcessRunner::run(const ChildCommand& command, const QString& workingDir)
{
    QProcess child;
    child.setWorkingDirectory(workingDir);
    child.setProgram(command.program);
    child.setArguments(command.arguments);
    child.start(QIODevice::ReadOnly);
    ChildOutput output;
    if (!child.waitForStarted(-1))
        return output;
    output.started = true;
    child.waitForFinished(-1);
    output.standardOutput = child.readAllStandardOutput();
    output.standardError = child.readAllStandardError();
    return output;
}
