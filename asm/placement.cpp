#include "assembler.h"
#include "assembly_stop.h"
#include "hex_format.h"
#include "text_statement.h"

namespace tavika {

std::vector<unsigned> Assembler::text_words(std::string_view text, int line) const
{
    // Characters are decoded from UTF-8 so that one typed character takes one byte.
    std::vector<unsigned> words;
    words.reserve(text.size() / 2 + 1);
    unsigned high = 0;
    bool has_high = false;
    const auto add = [&](unsigned long byte) {
        if (has_high)
            words.push_back(high * 256 + static_cast<unsigned>(byte));
        else
            high = static_cast<unsigned>(byte);
        has_high = !has_high;
    };
    while (!text.empty()) {
        const CodePoint character = decode_code_point(text);
        if (character.code > 0xFF)
            throw AssemblyStop(where(line) + "the text holds a character that does not fit in a byte");
        add(character.code);
        text.remove_prefix(character.length);
    }
    // Two characters to a word, first in the high byte; the string always ends with a zero byte.
    add(0);
    if (has_high)
        add(0);
    return words;
}

std::vector<Statement> Assembler::get_string(std::string_view text, int line)
{
    std::vector<Statement> words;
    for (const unsigned word : text_words(text, line))
        words.push_back({pc_++, "t " + upper_hex(word, 4), line});
    return words;
}

long long Assembler::statement_words(const std::string& text, int line) const
{
    if (!is_text_statement(text))
        return 1;
    return static_cast<long long>(text_words(text_string(text), line).size());
}

}  // namespace tavika
