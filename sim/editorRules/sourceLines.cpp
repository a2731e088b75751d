/*
 * Ties a loaded program's listing to the editor's text and to the machine's memory. `take` must
 * accept a listing before marks, breaks or runs by line can work; until then `marks` is empty and
 * the requests answer with a message. Each later call compares the listed line with the editor's
 * text again, so an edit takes effect without any notice to this class.
 */
#include "editorRules/sourceLines.h"

#include <algorithm>
#include <cstdint>
#include <utility>

// The machine is held by reference and must outlive this object.
SourceLines::SourceLines(MachineAccess& machine_, std::function<std::optional<std::string>(int)> textLine_)
    : machine(machine_), textLine(std::move(textLine_))
{
}

bool SourceLines::take(std::string_view listingText)
{
    // Dropped first, so a refused listing does not leave the previous program's map in use.
    listing.reset();
    std::optional<ListingMap> map = ListingMap::read(listingText);
    if (!map)
        return false;
    // Words listed beyond the 256 cells have no memory to compare with and are passed over.
    for (const ListingMap::Word& word : map->words())
        if (word.address < memoryCells && machine.memoryWord(word.address) != word.word)
            return false;
    listing = std::move(map);
    return true;
}

bool SourceLines::lineAsListed(int line) const
{
    if (!listing)
        return false;
    const std::optional<std::string> listed = listing->sourceLine(line);
    // A line past the editor's end gives no text, which is unequal to the listed one.
    return listed && textLine(line) == listed;
}

SourceLines::Marks SourceLines::marks() const
{
    Marks now;
    if (!listing)
        return now;
    const int at = machine.programCounter();
    if (!machine.runsAtFullSpeed())
        if (const std::optional<int> line = listing->lineHolding(at, static_cast<std::uint16_t>(machine.memoryWord(at)));
            line && lineAsListed(*line))
            now.pc = line;
    // A line's words stand together in the listing, so looking at the last line added is enough to
    // list a line with several marked words once.
    for (const ListingMap::Word& word : listing->words())
        if (word.address < memoryCells && machine.breakMark(word.address) && lineAsListed(word.line) &&
            (now.breaks.empty() || now.breaks.back() != word.line))
            now.breaks.push_back(word.line);
    return now;
}

// `said` is set exactly when the result is empty.
std::vector<int> SourceLines::statementAddresses(int line, std::optional<std::string>& said) const
{
    if (!listing) {
        said = noListing;
        return {};
    }
    const std::optional<int> statement = listing->statementFrom(line);
    std::vector<int> addresses;
    if (statement && lineAsListed(*statement))
        for (const int address : listing->addressesOf(*statement))
            if (address < memoryCells)
                addresses.push_back(address);
    if (addresses.empty())
        said = "No word in memory from line " + std::to_string(line) + " on";
    return addresses;
}

std::optional<std::string> SourceLines::toggleBreak(int line)
{
    std::optional<std::string> said;
    const std::vector<int> addresses = statementAddresses(line, said);
    if (addresses.empty())
        return said;
    // A mark on any word counts. If a text fills 16 to 18 and 17 is marked, this call clears all
    // three, and the next one marks 16.
    const bool marked =
        std::any_of(addresses.begin(), addresses.end(), [this](int address) { return machine.breakMark(address); });
    if (marked)
        for (const int address : addresses)
            machine.setBreakMark(address, false);
    else
        machine.setBreakMark(addresses.front(), true);
    return std::nullopt;
}

std::optional<std::string> SourceLines::runTo(int line)
{
    std::optional<std::string> said;
    const std::vector<int> addresses = statementAddresses(line, said);
    if (!addresses.empty())
        machine.runTo(addresses.front());
    return said;
}
