#pragma once

#include "batch/batchOptions.h"
#include "batch/fileGrade.h"
#include "batch/gradeCases.h"

#include "tape_image.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command-line runs without windows: --batch (every program file run, one JSON line
// each), --grade (every file run against a case file's cases, one line of points each, and a
// class table), --trace (one program, a line per instruction) and --help.
class BatchRunner {
public:
    // Exit statuses. For --batch the most serious one across the files wins; --grade gives 0
    // once every file has its line, whatever its points.
    enum Status { allHalted = 0, loadFailed = 1, badCommandLine = 2, runStoppedOtherwise = 3, notWritten = 4 };

    // Takes some output; false when it could not be written.
    using Write = std::function<bool(std::string_view)>;

    // `out` takes the results, `err` the complaints; `workingDir` is where the machine stands
    // (relative file names are read from it).
    BatchRunner(Write out, Write err, std::string workingDir);

    // A whole command line (the program name first); returns the exit status.
    int run(const std::vector<std::string>& arguments);

    // Whether main() should hand its command line over, before any application object exists.
    static bool wanted(int argc, char* argv[]);

    // The entry point from main(): runs with no window system at all.
    static int main(int argc, char* argv[]);

private:
    int runBatch(const BatchOptions& options);
    int runGrade(const BatchOptions& options);
    int runTrace(const BatchOptions& options);
    int runFill(const BatchOptions& options);

    // A case file read with the tapes its cases name, and, when `resolve`, its "solution"
    // values filled in from --solution's runs; nothing (the complaint made) when it cannot be.
    struct CaseFile {
        std::string path;     // as read, from the working folder
        GradeCases read;      // as the file writes it
        FileGrade::Tapes tapes;
        GradeCases cases;     // with every "solution" value the model's
    };
    // The model's runs end once `stopFd` (a StopSignals' fd, or -1) is readable; its source is
    // assembled under `temporaryBase`.
    std::optional<CaseFile> caseFile(const std::string& name, const BatchOptions& options, bool resolve,
                                     int stopFd = -1, const std::filesystem::path& temporaryBase = {});
    // Says on the error output what a signal left undone, and gives the status it ends with.
    int stoppedBy(int signal, const std::string& left);
    int jobs(const BatchOptions& options) const;
    std::optional<std::optional<tapeunit::TapeImage>> tapeOf(const BatchOptions& options);
    // Says on the error output that the results could not all be written.
    int cannotWrite(const std::string& what);

    Write out;
    Write err;
    std::string workingDir;
};
