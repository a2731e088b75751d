#pragma once

#include "batch/batchOptions.h"
#include "batch/fileGrade.h"
#include "batch/gradeCases.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where --grade writes besides its lines: --junit, --results-json, --feedback and --report.
// Every path is checked, and every file and folder made, before anything runs, so a path that
// would write over an input, or where nothing can be written, is told before the class runs.
// A student's own files are written as soon as their line is; the class's at the end, with
// the files graded so far.
class GradeOutputFiles {
public:
    // Why the outputs cannot be written as asked, told before anything is made or opened:
    // one would go over the case file or one of the FILEs, two FILEs would share an output, or
    // two options name one file (the --csv table's included). Nothing when they can.
    static std::optional<std::string> refusal(const BatchOptions& options, const std::filesystem::path& workingDir,
                                              const std::filesystem::path& casesPath);
    // Makes the folders and opens the class's files. Nothing, with `error` set to one line,
    // when a folder cannot be made or written in, or a file cannot be opened.
    static std::optional<GradeOutputFiles> open(const BatchOptions& options, const std::filesystem::path& workingDir,
                                                std::string* error);

    // Which of the run's inputs `output` would overwrite, named as the teacher gave it: the
    // case file or one of the FILEs, however its path is spelt. Nothing when it is none of them.
    static std::optional<std::string> inputAt(const std::filesystem::path& output, const std::filesystem::path& casesPath,
                                              const std::string& casesName, const std::vector<std::string>& files,
                                              const std::filesystem::path& workingDir);

    // A file's grade is finished: its own files are written. False, with `error` set, when one
    // cannot be.
    bool fileGraded(const GradeCases& cases, FileGrade grade, std::string* error);
    // The run is over (or was stopped): the class's files are written from the grades so far.
    bool classGraded(const GradeCases& cases, std::string* error);

private:
    struct Folder {
        std::string given;           // as typed
        std::filesystem::path path;  // from the working folder
        std::string suffix;
    };
    struct Whole {
        std::string given;
        std::unique_ptr<std::ofstream> stream;
    };

    std::optional<Folder> results;
    std::optional<Folder> feedback;
    std::optional<Whole> junit;
    std::optional<Whole> report;
    std::vector<std::string> files;
    std::vector<FileGrade> grades; // kept only for the class's files
};
