#pragma once

#include "batch/gradeCases.h"
#include "batch/preparedProgram.h"

#include "tape_image.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One student's file graded against every case of a case file.
struct FileGrade {
    struct Case {
        std::string name;
        bool passed = false;
        int points = 0;
        std::string stop;
        long long instructions = 0;
        std::vector<std::string> failures;
        bool hidden = false; // outputs meant for students show only whether it passed, and its points
    };

    std::string file;                     // as given
    int points = 0;
    int maxPoints = 0;
    std::vector<Case> cases;
    std::vector<std::string> assembler;   // what the assembler said of a source that failed
    std::optional<std::string> warning;   // about the load
    std::optional<std::string> error;     // why no case could run

    // The tape images the cases read, by their paths, read once before anything runs.
    using Tapes = std::map<std::filesystem::path, tapeunit::TapeImage>;

    // What one case of one file came to, with what the file's line says of the file itself.
    struct Outcome {
        Case result;
        std::vector<std::string> assembler;
        std::optional<std::string> warning;
        std::optional<std::string> error;

        // As text and back, to come home from the worker process that ran it.
        std::string serialized() const;
        static Outcome parse(const std::string& text);
    };

    // Case `index` of `cases` run on a fresh machine with `program`, prepared once for all
    // the file's cases.
    static Outcome runCase(const GradeCases& cases, const Tapes& tapes, const PreparedProgram& program,
                           const std::filesystem::path& workingDir, std::size_t index);
    // The outcome of a case whose run brought its runner down.
    static Outcome crashed(const GradeCase& gradeCase, const std::string& why);

    // Takes the outcome of the file's next case.
    void add(Outcome outcome);

    // One line of JSON: file, points, max_points, cases, and assembler, warning and error when
    // there are any.
    std::string jsonLine() const;
    // The class table: a header naming the cases, and a row per file with each case's points
    // and the total last.
    static std::string csvHeader(const GradeCases& cases);
    std::string csvRow() const;
};
