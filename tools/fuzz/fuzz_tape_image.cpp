// The tape image reader, fed whatever bytes the fuzzer makes. Besides not crashing, a read
// must: give one row for every line that holds anything, up to the longest tape, or refuse a
// longer tape whole; keep every row within eight holes; and carry the parity in the sign,
// negative exactly when the row has an odd number of holes.

#include "fuzzCheck.h"

#include "tape_image.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Lines that hold anything once a line feed, and a carriage return just before it, are gone.
std::size_t rowLines(std::string_view text)
{
    std::size_t count = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty())
            ++count;
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    const std::optional<tapeunit::TapeImage> image = tapeunit::read_tape_image(in);
    FUZZ_CHECK(image.has_value());

    const std::size_t lines = rowLines(text);
    if (lines > tapeunit::max_tape_rows) {
        FUZZ_CHECK(image->too_long);
        FUZZ_CHECK(image->rows.empty());
    } else {
        FUZZ_CHECK(!image->too_long);
        FUZZ_CHECK(image->rows.size() == lines);
    }
    for (const int row : image->rows) {
        FUZZ_CHECK(row >= -255 && row <= 255);
        const unsigned holes = static_cast<unsigned>(row < 0 ? -row : row);
        FUZZ_CHECK((std::popcount(holes) % 2 != 0) == (row < 0));
    }

    // A row reads the same on its own as inside a tape.
    std::string_view first(text.data(), std::min(text.find('\n'), text.size()));
    if (first.ends_with('\r'))
        first.remove_suffix(1);
    if (!first.empty() && first.size() <= 36 && !image->too_long)
        FUZZ_CHECK(image->rows.front() == tapeunit::parse_tape_row(first).value);

    // A row as the assembler writes it reads back as its byte.
    if (size > 0) {
        const unsigned byte = data[0];
        std::string row;
        for (int bit = 7; bit >= 0; --bit) {
            row += (byte >> bit) & 1 ? 'O' : '-';
            if (bit == 3)
                row += '.';
        }
        const tapeunit::TapeRow read = tapeunit::parse_tape_row(row);
        FUZZ_CHECK(!read.bad_characters);
        FUZZ_CHECK(static_cast<unsigned>(read.value < 0 ? -read.value : read.value) == byte);
    }
    return 0;
}
