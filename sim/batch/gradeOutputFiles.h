#pragma once

#include "batch/batchOptions.h"
#include "batch/fileGrade.h"
#include "batch/gradeCases.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where --grade writes besides its lines: --csv, --junit, --results-json, --feedback and
// --report. Every path is checked, and every file and folder made, before anything runs, so a
// path that would write over an input, or where nothing can be written, is told before the
// class runs; no file is emptied until every one is known to open, so a refused run leaves
// last run's outputs as they were. A student's own files are written as soon as their line
// is; the class's at the end, with the files graded so far.
class GradeOutputFiles {
public:
    // Why the outputs cannot be written as asked, told before anything is made or opened:
    // one would go over the case file or one of the FILEs, two FILEs would share an output, or
    // two options name one file (the --csv table's included). Nothing when they can.
    static std::optional<std::string> refusal(const BatchOptions& options, const std::filesystem::path& workingDir,
                                              const std::filesystem::path& casesPath);
    // Makes the folders and opens the class's files, emptying them only once all are open.
    // Nothing, with `error` set to one line, when a folder cannot be made or written in, or a
    // file cannot be opened; every file is then as it was, and one made for the run is gone.
    static std::optional<GradeOutputFiles> open(const BatchOptions& options, const GradeCases& cases,
                                                const std::filesystem::path& workingDir, std::string* error);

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
    // An open file of the class's, closed with its owner.
    struct Whole {
        Whole(std::string given, int fd) : given(std::move(given)), fd(fd) {}
        Whole(Whole&& other) noexcept : given(std::move(other.given)), fd(std::exchange(other.fd, -1)) {}
        Whole& operator=(Whole&& other) noexcept;
        ~Whole();
        // Writes all of `text`; false, with errno set, when it cannot.
        bool write(const std::string& text) const;

        std::string given;
        int fd;
    };

    std::optional<Folder> results;
    std::optional<Folder> feedback;
    std::optional<Whole> table;
    std::string tableText; // the header, then a row for each file graded
    std::optional<Whole> junit;
    std::optional<Whole> report;
    std::vector<std::string> files;
    std::vector<FileGrade> grades; // kept only for the class's files
};
