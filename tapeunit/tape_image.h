#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tapeunit {

// One tape image read into rows. Each row is its eight holes as 0-255, made negative when the
// row has an odd number of holes, so the parity travels with the value.
struct TapeImage {
    std::vector<int> rows;
    bool bad_characters = false;  // some hole position held neither "O" nor "-", or was missing
};

struct TapeRow {
    int value = 0;
    bool bad_characters = false;
};

// Reads one line of a tape image (without its line break).
TapeRow parse_tape_row(std::string_view line);

// Reads a whole tape image. Empty lines are skipped. Returns nothing when the file cannot be read.
std::optional<TapeImage> read_tape_image(const std::string& path);

// The name a tape is shown under: the file name without its folder and its last extension.
std::string tape_name_of(const std::string& path);

}  // namespace tapeunit
