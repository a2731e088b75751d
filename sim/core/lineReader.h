#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

// Reads a text file line by line, keeping at most the first `keep` bytes of each line, so a
// file of any size or a line of any length is read in bounded memory. Lines end at "\n", "\r\n"
// or a lone "\r"; the last line needs no end. A UTF-8 byte order mark at the very start is not
// part of the first line: editors on some systems begin every file they write with one.
class LineReader {
public:
    struct Line {
        std::string head; // the line's first bytes, without its end
        bool cut = false; // more followed that was not kept
        bool blank = true; // the whole line, kept or not, is blanks and tabs only
    };

    static constexpr std::size_t defaultKeep = 4096;

    explicit LineReader(std::istream& in, std::size_t keep = defaultKeep);

    // The next line, or nothing at the end of the file or on a read error.
    std::optional<Line> next();

private:
    bool fill();

    std::istream& in;
    const std::size_t keep;
    std::string buffer;
    std::size_t at = 0;
    std::size_t chunk = 512; // grows with the file: a program file is a few hundred bytes
    bool ended = false;
    bool atStart = true; // nothing read yet: a byte order mark may come first
    bool afterCarriageReturn = false; // the last line ended with "\r": a "\n" next is part of it
};
