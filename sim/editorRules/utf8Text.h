#pragma once

#include <string>
#include <string_view>

// The few things the editor's rules need to know about UTF-8 text: where a character (a code
// point) begins and whether it is white space. The rules count characters, never bytes, where a
// user would: a letter such as é takes two bytes but is taken back by one BackSpace.

// The text without its last character; bytes that are not UTF-8 count one each.
std::string_view withoutLastCharacter(std::string_view text);

// White space as a text box sees it: the ASCII blanks and line ends, and Unicode's spaces and
// separators (the no-break space, the em space, the line separator ...).
bool isWhiteSpace(char32_t c);

// Whether the text begins or ends with white space.
bool beginsWithWhiteSpace(std::string_view text);
bool endsWithWhiteSpace(std::string_view text);

// The text without white space at either end.
std::string_view trimmed(std::string_view text);

// A cursor over UTF-8 text, one character at a time; a byte that starts no valid sequence is
// one character of its own (its value as it stands).
class Utf8Reader {
public:
    explicit Utf8Reader(std::string_view text) : text(text) {}
    bool atEnd() const { return at >= text.size(); }
    std::size_t position() const { return at; }
    // The next character, moving past it.
    char32_t next();

private:
    std::string_view text;
    std::size_t at = 0;
};
