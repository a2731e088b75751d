#pragma once

#include "batch/batchSession.h"

#include <QByteArray>

// A run's result as one line of JSON, its keys always in the same order (file, stop,
// instructions, jumps, pc, ir, registers, memory, console, notes) so that two reports can be
// compared as text as well as with a JSON tool. Words are upper-case hex strings, four digits
// (the program counter two); a note is [number, length in milliseconds].
class RunReport {
public:
    static QByteArray jsonLine(const RunResult& result);
    static QByteArray quoted(const QString& text);
};
