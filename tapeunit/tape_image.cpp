#include "tape_image.h"

#include <filesystem>
#include <fstream>

namespace tapeunit {

namespace {

// Splits a line into its characters. Tape images are plain text; a multi-byte character must
// count as one position, or every hole after it would be read from the wrong place. A byte that
// does not start a valid UTF-8 sequence counts as one (bad) character of its own. Only the
// first nine characters are ever looked at, so no more are decoded.
std::vector<char32_t> characters_of(std::string_view line)
{
    constexpr std::size_t row_characters = 9;
    std::vector<char32_t> chars;
    chars.reserve(row_characters);
    std::size_t i = 0;
    while (i < line.size() && chars.size() < row_characters) {
        const auto lead = static_cast<unsigned char>(line[i]);
        std::size_t length = 1;
        char32_t code = lead;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else if (lead >= 0x80) {
            chars.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool valid = i + length <= line.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(line[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            chars.push_back(0xFFFD);
            ++i;
            continue;
        }
        chars.push_back(code);
        i += length;
    }
    return chars;
}

}  // namespace

TapeRow parse_tape_row(std::string_view line)
{
    const std::vector<char32_t> chars = characters_of(line);
    TapeRow row;
    int holes = 0;
    // A bad or missing character is skipped without using up a bit, so the holes after it in the
    // same group stand one bit higher. The sprocket (position 6) and anything after position 9
    // are never looked at.
    auto read_group = [&](std::size_t first, std::size_t count, int top_bit) {
        int bit = top_bit;
        for (std::size_t i = first; i < first + count; ++i) {
            const char32_t c = i < chars.size() ? chars[i] : U'\0';
            if (c == U'O') {
                row.value |= 1 << bit;
                ++holes;
                --bit;
            } else if (c == U'-') {
                --bit;
            } else {
                row.bad_characters = true;
            }
        }
    };
    read_group(0, 5, 7);
    read_group(6, 3, 2);
    if (holes % 2 != 0)
        row.value = -row.value;
    return row;
}

std::optional<TapeImage> read_tape_image(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return read_tape_image(in);
}

std::optional<TapeImage> read_tape_image(std::istream& in)
{
    TapeImage image;
    // Nine characters take at most this many bytes, a byte that starts no character counting
    // as one character.
    constexpr std::size_t kept_bytes = 9 * 4;
    std::string start;  // the start of the line being read
    bool cut = false;   // the line went on past what is kept
    const auto end_line = [&] {
        if (!cut && !start.empty() && start.back() == '\r')
            start.pop_back();
        if (!start.empty()) {
            if (image.rows.size() == max_tape_rows) {
                image = TapeImage{};
                image.too_long = true;
                return false;
            }
            const TapeRow row = parse_tape_row(start);
            image.rows.push_back(row.value);
            image.bad_characters = image.bad_characters || row.bad_characters;
        }
        start.clear();
        cut = false;
        return true;
    };
    // A tape of the longest program is a few kilobytes: pieces of this size read it in one.
    std::vector<char> buffer(1 << 13);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                if (!end_line())
                    return image;
            } else if (start.size() < kept_bytes) {
                start.push_back(buffer[i]);
            } else {
                cut = true;
            }
        }
    }
    if (in.bad())
        return std::nullopt;
    end_line();
    return image;
}

std::string tape_name_of(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

}  // namespace tapeunit
