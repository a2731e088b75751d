/*
 * Finds the first "Error" in an assembler's output and splits the rest at white space, collecting
 * the words that are line numbers.
 */
#include "editorRules/errorRule.h"

#include "editorRules/utf8Text.h"

#include <algorithm>
#include <charconv>

namespace {

// True for an empty word too, so the caller tests for that first.
bool allDigits(std::string_view word)
{
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

AssemblyVerdict readVerdict(std::string_view consoleText)
{
    AssemblyVerdict verdict;
    const std::size_t at = consoleText.find("Error");
    if (at == std::string_view::npos)
        return verdict;
    verdict.failed = true;
    const std::string_view rest = consoleText.substr(at);
    Utf8Reader reader(rest);
    std::size_t wordStart = 0;
    // From "Error 12 x3 7:" only 12 is kept, as "x3" and "7:" hold other characters.
    const auto endWord = [&](std::size_t end) {
        const std::string_view word = rest.substr(wordStart, end - wordStart);
        int line = 0;
        // A number too large for a line number names none.
        if (!word.empty() && allDigits(word) &&
            std::from_chars(word.data(), word.data() + word.size(), line).ec == std::errc())
            verdict.lines.push_back(line);
    };
    while (!reader.atEnd()) {
        // Taken before reading on, so the word ends ahead of the white space, however many bytes
        // that has.
        const std::size_t before = reader.position();
        if (isWhiteSpace(reader.next())) {
            endWord(before);
            wordStart = reader.position();
        }
    }
    // The last word may have no white space after it.
    endWord(rest.size());
    return verdict;
}
