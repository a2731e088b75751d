#include "core/programFile.h"

#include "core/lineReader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

// A names file longer than this is read no further: a program of 256 words needs far fewer
// label and equate lines, and reading stays quick whatever the file holds.
constexpr int namesLineLimit = 65536;

// A run of hex digits as a number up to `limit`; nothing when it is empty, holds anything
// else, or is larger.
std::optional<int> hexField(std::string_view field, int limit)
{
    if (field.empty())
        return std::nullopt;
    int value = 0;
    for (const char c : field) {
        if (!isHexDigit(c))
            return std::nullopt;
        value = value * 16 + hexValue(c);
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

ParsedProgram parseProgram(std::istream& file)
{
    ParsedProgram parsed;
    LineReader lines(file);
    int address = 0;
    // Where each cell's word stands in `stores`: a file that goes back to a cell again and
    // again replaces that cell's word instead of growing the list, so the list never holds
    // more than one word a cell, however long the file.
    std::array<int, programFileCells> storedAt;
    storedAt.fill(-1);
    while (const std::optional<LineReader::Line> read = lines.next()) {
        const std::string_view line = read->head;
        if (read->blank || line.front() == ';')
            continue;
        if (line.front() == 'm' || line.front() == 'M') {
            // The address runs to the first blank; anything after it is a remark. An address
            // that runs past what is kept of the line is far too long to be one.
            const std::string_view rest = line.substr(1);
            const std::string_view field = rest.substr(0, rest.find_first_of(" \t"));
            const bool whole = !read->cut || field.size() + 1 < line.size();
            const std::optional<int> target = whole ? hexField(field, programFileCells - 1) : std::nullopt;
            if (!target) {
                parsed.corrupt = true;
                return parsed;
            }
            address = *target;
            continue;
        }
        const std::optional<int> word = line.size() >= 4 ? hexField(line.substr(0, 4), 0xFFFF) : std::nullopt;
        if (!word) {
            parsed.corrupt = true;
            return parsed;
        }
        int& at = storedAt[static_cast<std::size_t>(address)];
        if (at >= 0) {
            parsed.stores[static_cast<std::size_t>(at)].second = static_cast<Word>(*word);
        } else {
            at = static_cast<int>(parsed.stores.size());
            parsed.stores.emplace_back(address, static_cast<Word>(*word));
        }
        if (++address == programFileCells) {
            parsed.full = true;
            while (const std::optional<LineReader::Line> more = lines.next()) {
                if (!more->blank && more->head.front() != ';') {
                    parsed.longer = true;
                    break;
                }
            }
            return parsed;
        }
    }
    return parsed;
}

void readLabels(std::istream& file, Labels& labels)
{
    LineReader lines(file);
    int count = 0;
    while (const std::optional<LineReader::Line> read = lines.next()) {
        if (++count > namesLineLimit)
            return;
        if (read->cut)
            continue; // no label line is that long
        const std::string_view line = trimmed(read->head);
        if (line.empty() || line.front() != '.')
            continue;
        const std::size_t firstBlank = line.find(' ');
        if (firstBlank == std::string_view::npos)
            continue;
        const std::string_view value = line.substr(line.rfind(' ') + 1);
        if (const std::optional<int> address = hexField(value, programFileCells - 1))
            labels[*address] = std::string(line.substr(0, firstBlank));
    }
}
