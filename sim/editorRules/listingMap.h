#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which source line gave which word, as the assembler's listing (`{name}.vxl`) tells it: the
// editor marks the line of the word under the PC and sets breaks by line. A listing is taken
// whole or not at all: one line that does not read as a listing line, or line numbers that do
// not run 1, 2, 3 ..., give no map, since a map half read would point at wrong lines.
class ListingMap {
public:
    struct Word {
        int address = 0;
        std::uint16_t word = 0;
        int line = 0; // the source line (from 1) that gave it
    };

    // `listingText` is UTF-8, its lines ended by line feeds (a carriage return before one is
    // taken as part of the line end).
    static std::optional<ListingMap> read(std::string_view listingText);

    // The source line whose statement gave the word at `address`.
    std::optional<int> lineAt(int address) const;
    // The same while memory still holds the word that line gave there: a word written over
    // since (by a tape load, a store, the memory map) is no longer that line's.
    std::optional<int> lineHolding(int address, std::uint16_t inMemory) const;
    // The addresses the words of source line `line` took, in order; none for a line that gave
    // no word (a comment, a blank line, an equate).
    std::vector<int> addressesOf(int line) const;
    // The first line from `line` on that gave a word: a break or a run-to asked on a line
    // without a word takes the next statement, where the machine can stop.
    std::optional<int> statementFrom(int line) const;
    // Source line `line` as the assembler read it; nothing for a number beyond the listing.
    std::optional<std::string> sourceLine(int line) const;

    const std::vector<Word>& words() const { return listed; }
    int lineCount() const { return static_cast<int>(sources.size()); }

private:
    std::vector<Word> listed;         // in listing order
    std::vector<std::string> sources; // line n at n - 1
};
