#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tapeunit {

// The most rows a tape may have. The simulator reads at most 1,024 bytes of a burst, so no
// real use of the reader comes near this; the bound keeps every burst, and so every request
// waiting behind it, short, and the memory of a tape small.
inline constexpr std::size_t max_tape_rows = 65536;

// One tape image read into rows. Each row is its eight holes as 0-255, made negative when the
// row has an odd number of holes, so the parity travels with the value.
struct TapeImage {
    std::vector<int> rows;
    bool bad_characters = false;  // some hole position held neither "O" nor "-", or was missing
    bool too_long = false;        // more than max_tape_rows rows: refused, `rows` left empty
};

struct TapeRow {
    int value = 0;
    bool bad_characters = false;
};

// Reads one line of a tape image (without its line break).
TapeRow parse_tape_row(std::string_view line);

// Reads a whole tape image. Empty lines are skipped. Only the start of each line is kept, as
// only its first nine characters are read, so a line of any length takes little memory.
// Returns nothing when the file cannot be read.
std::optional<TapeImage> read_tape_image(const std::string& path);
// The same from a stream already open, read to its end.
std::optional<TapeImage> read_tape_image(std::istream& in);

// The name a tape is shown under: the file name without its folder and its last extension.
std::string tape_name_of(const std::string& path);

}  // namespace tapeunit
