/*
 * Cuts a names file into lines and keeps the trimmed first field of each.
 */
#include "editorRules/labelMap.h"

#include "editorRules/utf8Text.h"

std::vector<std::string> namesFileEntries(std::string_view namesText)
{
    std::vector<std::string> entries;
    while (!namesText.empty()) {
        const std::size_t end = namesText.find('\n');
        const std::string_view line = namesText.substr(0, end);
        namesText.remove_prefix(end == std::string_view::npos ? namesText.size() : end + 1);
        // Without a space the whole line counts; a line that begins with one gives nothing.
        const std::string_view entry = trimmed(line.substr(0, line.find(' ')));
        if (!entry.empty())
            entries.emplace_back(entry);
    }
    return entries;
}
