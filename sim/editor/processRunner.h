#pragma once

#include "editor/assemblerCommand.h"

#include <QByteArray>

// What a finished child process left behind.
struct ChildOutput {
    bool started = false;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Starts a child process from a working directory and waits for it to end. Tests replace
// it to see the command without running anything.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ChildOutput run(const ChildCommand& command, const QString& workingDir) = 0;
};

// The real one. It blocks until the child ends: the windows wait with it.
class QtProcessRunner : public ProcessRunner {
public:
    ChildOutput run(const ChildCommand& command, const QString& workingDir) override;
};
