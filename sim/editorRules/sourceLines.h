#pragma once

#include "core/machineAccess.h"
#include "editorRules/listingMap.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An editor's source lines while a program is loaded from it: which line the word under the
// PC came from, which lines carry a break, and breaks and runs asked by line. One rule for the
// desktop editor and the page's: they differ only in how they find the listing and draw the
// marks.
class SourceLines {
public:
    struct Marks {
        std::optional<int> pc;  // the PC's line, none during a full-speed run
        std::vector<int> breaks; // lines whose word carries a memory break mark, in order
        bool operator==(const Marks&) const = default;
    };

    // `textLine(n)` is the editor's source line n (from 1) as it reads now, nothing past the
    // end: a line edited since the assembly gets no mark, since the listing would point at
    // the wrong one.
    SourceLines(MachineAccess& machine, std::function<std::optional<std::string>(int)> textLine);

    // The listing of the program just loaded: taken when it reads whole and every word it
    // lists is what memory holds (the loader may have taken another file); else none is kept.
    bool take(std::string_view listingText);
    // Another program went into memory, or memory was cleared.
    void drop() { listing.reset(); }
    bool following() const { return listing.has_value(); }

    Marks marks() const;
    // A break set on the line's statement (the line, or the next one that gave a word), or
    // cleared from all its words when one has it; a one-shot run until the PC reaches its
    // first word. Either gives a console line when it cannot.
    std::optional<std::string> toggleBreak(int line);
    std::optional<std::string> runTo(int line);

    static constexpr const char* noListing = "No source lines known: Save&Assemble with tavika, then Load...";

private:
    bool lineAsListed(int line) const;
    // The addresses in memory of the statement at or after `line`, or why there are none.
    std::vector<int> statementAddresses(int line, std::optional<std::string>& said) const;

    static constexpr int memoryCells = 256;
    MachineAccess& machine;
    std::function<std::optional<std::string>(int)> textLine;
    std::optional<ListingMap> listing;
};
