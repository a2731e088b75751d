#pragma once

#include "batch/fileGrade.h"
#include "batch/gradeCases.h"
#include "batch/preparedProgram.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The teacher's own program as the source of expected values: every value a case file writes
// "solution" is what the model does in that case's run, with the case's inputs and random
// start, so a case file need not carry hex worked out by hand.
struct ModelSolution {
    // `cases` with every "solution" value replaced by the model's, each case run once on a
    // fresh machine. Nothing, with `error` set to one line, when the model cannot run: it
    // cannot be read, does not assemble or does not load. `name` is the model as given. Once
    // `stopFd` (a StopSignals' fd, or -1) is readable the run under way ends and nothing is given.
    static std::optional<GradeCases> fillIn(const GradeCases& cases, const FileGrade::Tapes& tapes,
                                            const PreparedProgram& model, const std::string& name,
                                            const std::filesystem::path& workingDir,
                                            std::optional<std::uint32_t> seed, std::string* error,
                                            int stopFd = -1);

    // The case file's `text` (read as `read`) with each "solution" written out as the value
    // `filled` holds for it, everything else (comments, order, spacing, a byte-order mark) as
    // it was, so it reads back as the same cases with the values in place. Nothing, with
    // `error` set to one line naming the file `name` and the place, when a value is text that
    // no case file can hold (a byte that is not UTF-8).
    static std::optional<std::string> filledText(const std::string& text, const GradeCases& read,
                                                 const GradeCases& filled, const std::string& name,
                                                 std::string* error);
};
