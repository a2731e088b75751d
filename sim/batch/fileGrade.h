#pragma once

#include "batch/gradeCases.h"
#include "batch/preparedProgram.h"
#include "batch/runInputs.h"

#include "tape_image.h"

#include <cstdint>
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
        int pc = 0;                       // where the run stopped
        bool hidden = false;              // the case file's `hidden`
        // The expectations met, by their names under [case.expect], in the order they are
        // checked; with shared points each earned its share.
        std::vector<std::string> met;
        bool shared = false;              // the points were shared among the expectations
        std::optional<std::uint32_t> seed; // a random start's seed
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
    // A tape image read as the tape reader reads it, whatever its rows hold; nothing, with
    // `why` set, when it is a link not to be followed, not a regular file, or cannot be read.
    // `name` is the tape as the teacher typed it.
    static std::optional<tapeunit::TapeImage> readTape(const std::filesystem::path& path, const std::string& name,
                                                       bool followLinks, std::string* why);
    // Every tape the cases name, each read once. Nothing, with `error` set to one line naming
    // the case file as `casesName`, the `tape` key's line and column and the case, when one
    // cannot be read.
    static std::optional<Tapes> readTapes(const GradeCases& cases, const std::string& casesName, bool followLinks,
                                          std::string* error);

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
    // the file's cases. `seed`, when given, is every random start's seed instead of the case's own.
    static Outcome runCase(const GradeCases& cases, const Tapes& tapes, const PreparedProgram& program,
                           const std::filesystem::path& workingDir, std::size_t index,
                           std::optional<std::uint32_t> seed = std::nullopt);
    // What a run of the case is given: its inputs, and its random start from `seed` or its own.
    static RunInputs inputsOf(const GradeCase& gradeCase, std::optional<std::uint32_t> seed);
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
