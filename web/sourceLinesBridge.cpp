#include "sourceLinesBridge.h"

#include "editorRules/sourceNames.h"

#include <algorithm>
#include <filesystem>
#include <utility>

using nlohmann::json;

namespace {

constexpr int memoryCells = 256;

std::filesystem::path listingPath(const std::string& name, const std::string& programsFolder)
{
    return std::filesystem::path(programsFolder) / withExtension(name, ".vxl");
}

} // namespace

PageSourceLines::PageSourceLines(MachineAccess& machine_, std::function<int()> memoryReplaced_)
    : machine(machine_), memoryReplaced(std::move(memoryReplaced_))
{
}

void PageSourceLines::beforeAssembly(const std::string& name, const std::string& programsFolder)
{
    listed.reset();
    std::error_code error;
    std::filesystem::remove(listingPath(name, programsFolder), error);
}

void PageSourceLines::afterAssembly(const std::string& name, const std::string& programsFolder)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(listingPath(name, programsFolder), error))
        listed = name;
}

void PageSourceLines::loaded(const std::string& name, const std::optional<std::string>& listingText)
{
    listing.reset();
    replacedAtLoad = memoryReplaced();
    // A listing of another assembly (or of none) would point at the wrong lines.
    if (listed != name || !listingText)
        return;
    std::optional<ListingMap> map = ListingMap::read(*listingText);
    if (!map)
        return;
    // The loader may have taken another file than the one this listing lists.
    for (const ListingMap::Word& word : map->words())
        if (word.address < memoryCells && machine.memoryWord(word.address) != word.word)
            return;
    listing = std::move(map);
}

void PageSourceLines::textChanged(const std::string& text)
{
    textLines.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        textLines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

void PageSourceLines::dropWhenReplaced()
{
    if (listing && memoryReplaced() != replacedAtLoad)
        listing.reset();
}

bool PageSourceLines::lineAsListed(int line) const
{
    if (!listing || line < 1 || line > static_cast<int>(textLines.size()))
        return false;
    const std::optional<std::string> source = listing->sourceLine(line);
    return source && *source == textLines[static_cast<std::size_t>(line - 1)];
}

json PageSourceLines::marks()
{
    dropWhenReplaced();
    json pc = nullptr;
    json breaks = json::array();
    if (listing) {
        const int at = machine.programCounter();
        if (!machine.runsAtFullSpeed())
            if (const std::optional<int> line = listing->lineHolding(at, static_cast<std::uint16_t>(machine.memoryWord(at)));
                line && lineAsListed(*line))
                pc = *line;
        for (const ListingMap::Word& word : listing->words())
            if (word.address < memoryCells && machine.breakMark(word.address) && lineAsListed(word.line) &&
                (breaks.empty() || breaks.back() != word.line))
                breaks.push_back(word.line);
    }
    json now = {{"pc", pc}, {"breaks", breaks}};
    handedOut = now;
    return now;
}

std::optional<json> PageSourceLines::changedMarks()
{
    const std::optional<json> before = handedOut;
    json now = marks();
    if (before == now)
        return std::nullopt;
    return now;
}

std::vector<int> PageSourceLines::statementAddresses(int line, std::optional<std::string>& said) const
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

std::optional<std::string> PageSourceLines::toggleBreak(int line)
{
    dropWhenReplaced();
    std::optional<std::string> said;
    const std::vector<int> addresses = statementAddresses(line, said);
    if (addresses.empty())
        return said;
    const bool marked =
        std::any_of(addresses.begin(), addresses.end(), [this](int address) { return machine.breakMark(address); });
    if (marked)
        for (const int address : addresses)
            machine.setBreakMark(address, false);
    else
        machine.setBreakMark(addresses.front(), true);
    return std::nullopt;
}

std::optional<std::string> PageSourceLines::runTo(int line)
{
    dropWhenReplaced();
    std::optional<std::string> said;
    const std::vector<int> addresses = statementAddresses(line, said);
    if (!addresses.empty())
        machine.runTo(addresses.front());
    return said;
}
