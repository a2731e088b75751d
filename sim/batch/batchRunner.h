#pragma once

#include "batch/batchOptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

// The grading runner: every program file of a command line run in turn on a machine of its
// own, one JSON line each.
class BatchRunner {
public:
    // Exit statuses, the most serious one across the files winning.
    enum Status { allHalted = 0, loadFailed = 1, badCommandLine = 2, runStoppedOtherwise = 3 };

    using Write = std::function<void(const QByteArray&)>;

    // `out` takes the JSON lines, `err` the command-line complaints; `workingDir` is where
    // the machine stands (relative program files are read from it). With `program`, the
    // executable that runs a single file, several files run at once, each in a process of its
    // own; without it every file runs here, one after another.
    BatchRunner(Write out, Write err, QString workingDir, QString program = {});

    // A whole command line (the program name first); returns the exit status.
    int run(const QStringList& arguments);

    // Whether main() should hand its command line over, before any application object exists.
    static bool wanted(int argc, char* argv[]);

    // The entry point from main(): runs with no window system at all.
    static int main(int argc, char* argv[]);

private:
    struct Tally {
        bool loadFailed = false;
        bool stopped = false;
        int status() const;
    };
    void runHere(const BatchOptions& options, const std::optional<QByteArray>& tape, Tally& tally);
    void runInProcesses(const BatchOptions& options, int jobs, Tally& tally);

    Write out;
    Write err;
    QString workingDir;
    QString program;
};
