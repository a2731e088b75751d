#include "assembler.h"
#include "assembly_stop.h"
#include "hex_format.h"

namespace tavika {

namespace {

bool is_text_statement(const std::string& text)
{
    return text.find("%t") != std::string::npos;
}

std::string text_string(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found; (found = text.find("%t ", start)) != std::string::npos; start = found + 3)
        result.append(text, start, found - start);
    result.append(text, start, std::string::npos);
    return result;
}

}  // namespace

std::vector<Statement> Assembler::get_string(std::string_view text, int line)
{
    // Characters are decoded from UTF-8 so that one typed character takes one byte.
    std::vector<unsigned long> bytes;
    while (!text.empty()) {
        const CodePoint character = decode_code_point(text);
        if (character.code > 0xFF)
            throw AssemblyStop(where(line) + "the text holds a character that does not fit in a byte");
        bytes.push_back(character.code);
        text.remove_prefix(character.length);
    }
    // Two characters to a word, first in the high byte; the string always ends with a zero byte.
    bytes.push_back(0);
    if (bytes.size() % 2 != 0)
        bytes.push_back(0);
    std::vector<Statement> words;
    words.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        words.push_back({pc_++, "t " + upper_hex(static_cast<long long>(bytes[i] * 256 + bytes[i + 1]), 4), line});
    return words;
}

Placement Assembler::add_pat_codes(FirstPass contents)
{
    pc_ = 0;
    contents.symbols = {};  // rebuilt below from the definitions, labels relocated
    Placement placed;
    std::vector<long long> final_address;
    final_address.reserve(contents.statements.size());
    for (; !contents.statements.empty(); contents.statements.pop_front()) {
        Statement& statement = contents.statements.front();
        final_address.push_back(pc_);
        if (is_text_statement(statement.text)) {
            for (Statement& word : get_string(text_string(statement.text), statement.line))
                placed.statements.push_back(std::move(word));
        } else {
            statement.address = pc_++;
            placed.statements.push_back(std::move(statement));
        }
    }

    // The later definition of a name wins. A label that no statement follows marks
    // the end of the program: the address after the last word.
    for (const SymbolDefinition& definition : contents.definitions) {
        Value value = definition.value;
        if (definition.label)
            value = definition.statement && *definition.statement < final_address.size()
                        ? final_address[*definition.statement]
                        : pc_;
        placed.symbols[definition.name] = value;
    }
    return placed;
}

}  // namespace tavika
