#include "editorRules/listingMap.h"

#include <algorithm>

namespace {

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// The longest run of characters at the front of `text` that `take` accepts; `text` loses it.
template <typename Take>
std::string_view takeWhile(std::string_view& text, Take take)
{
    std::size_t n = 0;
    while (n < text.size() && take(text[n]))
        ++n;
    const std::string_view run = text.substr(0, n);
    text.remove_prefix(n);
    return run;
}

// Up to this many digits a number still fits an int with room to spare.
constexpr std::size_t longestNumber = 9;

std::optional<int> number(std::string_view digits, int base)
{
    if (digits.empty() || digits.size() > longestNumber)
        return std::nullopt;
    int value = 0;
    for (const char c : digits)
        value = value * base + hexValue(c);
    return value;
}

// One line of a listing, taken apart.
struct Row {
    std::optional<ListingMap::Word> word; // the address and word columns, when filled
    std::optional<int> line;              // the line number column; none on a further word of a text
    std::string_view source;
};

std::optional<Row> readRow(std::string_view text)
{
    Row row;
    if (!text.empty() && isHex(text.front())) {
        const std::optional<int> address = number(takeWhile(text, isHex), 16);
        if (!address || text.substr(0, 2) != "  ")
            return std::nullopt;
        text.remove_prefix(2);
        const std::string_view digits = takeWhile(text, isHex);
        if (digits.size() != 4)
            return std::nullopt;
        row.word = ListingMap::Word{*address, static_cast<std::uint16_t>(*number(digits, 16)), 0};
        if (text.empty())
            return row; // a further word of a text string
    }
    // The blanks before the right-aligned line number.
    if (takeWhile(text, [](char c) { return c == ' '; }).empty())
        return std::nullopt;
    row.line = number(takeWhile(text, isDigit), 10);
    if (!row.line)
        return std::nullopt;
    if (text.empty())
        return row; // an empty source line
    if (text.substr(0, 2) != "  ")
        return std::nullopt;
    row.source = text.substr(2);
    return row;
}

} // namespace

std::optional<ListingMap> ListingMap::read(std::string_view listingText)
{
    ListingMap map;
    while (!listingText.empty()) {
        const std::size_t end = listingText.find('\n');
        std::string_view text = listingText.substr(0, end);
        listingText.remove_prefix(end == std::string_view::npos ? listingText.size() : end + 1);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);

        const std::optional<Row> row = readRow(text);
        if (!row)
            return std::nullopt;
        if (row->line) {
            // Every source line has its listing line, in order.
            if (*row->line != map.lineCount() + 1)
                return std::nullopt;
            map.sources.emplace_back(row->source);
        } else if (map.sources.empty()) {
            return std::nullopt; // a further word with no statement before it
        }
        if (row->word) {
            Word word = *row->word;
            word.line = map.lineCount();
            map.listed.push_back(word);
        }
    }
    return map;
}

std::optional<int> ListingMap::lineAt(int address) const
{
    const auto found =
        std::find_if(listed.begin(), listed.end(), [address](const Word& word) { return word.address == address; });
    if (found == listed.end())
        return std::nullopt;
    return found->line;
}

std::optional<int> ListingMap::lineHolding(int address, std::uint16_t inMemory) const
{
    const auto found =
        std::find_if(listed.begin(), listed.end(), [address](const Word& word) { return word.address == address; });
    if (found == listed.end() || found->word != inMemory)
        return std::nullopt;
    return found->line;
}

std::vector<int> ListingMap::addressesOf(int line) const
{
    std::vector<int> addresses;
    for (const Word& word : listed)
        if (word.line == line)
            addresses.push_back(word.address);
    return addresses;
}

std::optional<int> ListingMap::statementFrom(int line) const
{
    std::optional<int> next;
    for (const Word& word : listed)
        if (word.line >= line && (!next || word.line < *next))
            next = word.line;
    return next;
}

std::optional<std::string> ListingMap::sourceLine(int line) const
{
    if (line < 1 || line > lineCount())
        return std::nullopt;
    return sources[static_cast<std::size_t>(line - 1)];
}
