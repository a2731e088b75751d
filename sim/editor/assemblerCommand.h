#pragma once

#include <QString>
#include <QStringList>

// The assemblers the editor can start.
enum class AssemblerChoice { Tavika, Morsk2 };

QString assemblerName(AssemblerChoice choice);

// A child process: the program and its arguments, handed over as a list (no shell).
struct ChildCommand {
    QString program;
    QStringList arguments;
};

// The command that assembles `fileName` (a source in the programs folder) with the tape
// choice "0" (none) or "8". Both programs are taken from the working directory; Windows
// finds them there without "./".
ChildCommand assemblerCommand(AssemblerChoice choice, const QString& fileName, const QString& tapetype,
                              bool windowsHost);
