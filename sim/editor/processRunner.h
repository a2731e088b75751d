#pragma once

#include "editorRules/assemblerCommand.h"

#include <QByteArray>

#include <chrono>

// How a child process came to its end.
enum class ChildEnd {
    NotStarted, // the program could not be started
    Finished,   // it ended by itself
    Crashed,    // it was ended by a signal or fault
    TimedOut,   // it ran past its time limit and was ended
};

// What a child process left behind.
struct ChildOutput {
    ChildEnd end = ChildEnd::NotStarted;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Starts a child process from a working directory and waits for it to end, for at most
// `timeLimit`. Tests replace it to see the command without running anything.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ChildOutput run(const ChildCommand& command, const QString& workingDir,
                            std::chrono::milliseconds timeLimit) = 0;
};

// The real one. It blocks until the child ends or its time is up: the windows wait with it.
class QtProcessRunner : public ProcessRunner {
public:
    ChildOutput run(const ChildCommand& command, const QString& workingDir,
                    std::chrono::milliseconds timeLimit) override;
};
