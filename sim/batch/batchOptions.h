#pragma once

#include "batch/runInputs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a command-line run without windows was asked to do. Every name is kept as the bytes
// it was given, so a file whose name is not valid text is still found and reported as given.
struct BatchOptions {
    enum class Mode { batch, grade, trace, fill, help };

    Mode mode = Mode::batch;
    RunInputs inputs;                // --max-instructions, --keypad, --switches, --break
    std::optional<std::string> tape; // tape image the reader link reads
    std::optional<std::string> cases; // --grade, --fill: the case file
    std::optional<std::string> csv;   // --grade: where the class table goes
    std::optional<std::string> solution; // --grade, --fill: the model solution
    std::optional<std::uint32_t> seed;   // every random start's seed instead of each case's own
    std::optional<std::string> traceCases; // --trace: the case file of the case to run
    std::optional<std::string> caseName;   // --trace: the case whose inputs the run takes
    // --grade: the outputs for platforms, students and the teacher, each where it goes.
    std::optional<std::string> junit;       // --junit FILE: the class as JUnit XML
    std::optional<std::string> resultsJson; // --results-json DIR: a platform's JSON per FILE
    std::optional<std::string> feedback;    // --feedback DIR: a student's text per FILE
    std::optional<std::string> report;      // --report FILE.html: the class on one page
    int jobs = 0;                     // files run at once; 0: one per core
    bool followLinks = false;         // --follow-links: a FILE or tape may be a symbolic link
    std::vector<std::string> files;   // program files, in the order given

    // Whether a command line (the program name first) is for a run without windows.
    static bool wanted(const std::vector<std::string>& arguments);
    // The options of a command line (the program name first); nothing, with `error` set, when
    // the line cannot be used.
    static std::optional<BatchOptions> parse(const std::vector<std::string>& arguments, std::string* error);

    static std::string usage();
    static std::string help();
};
