#include "editorRules/utf8Text.h"

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many bytes a sequence starting with `lead` takes, or 0 when `lead` starts none.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

char32_t Utf8Reader::next()
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = sequenceLength(lead);
    if (length <= 1 || at + length > text.size()) {
        ++at;
        return lead;
    }
    char32_t c = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte)) {
            ++at;
            return lead;
        }
        c = (c << 6) | (byte & 0x3F);
    }
    at += length;
    return c;
}

std::string_view withoutLastCharacter(std::string_view text)
{
    if (text.empty())
        return text;
    // The last character starts at the last byte that is no continuation byte, provided the
    // sequence it starts reaches exactly to the end.
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && isContinuation(static_cast<unsigned char>(text[start])))
        --start;
    Utf8Reader reader(text.substr(start));
    reader.next();
    if (reader.position() == text.size() - start)
        return text.substr(0, start);
    return text.substr(0, text.size() - 1);
}

bool isWhiteSpace(char32_t c)
{
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

bool beginsWithWhiteSpace(std::string_view text)
{
    if (text.empty())
        return false;
    Utf8Reader reader(text);
    return isWhiteSpace(reader.next());
}

bool endsWithWhiteSpace(std::string_view text)
{
    if (text.empty())
        return false;
    Utf8Reader reader(text.substr(withoutLastCharacter(text).size()));
    return isWhiteSpace(reader.next());
}

std::string_view trimmed(std::string_view text)
{
    while (beginsWithWhiteSpace(text)) {
        Utf8Reader reader(text);
        reader.next();
        text.remove_prefix(reader.position());
    }
    while (endsWithWhiteSpace(text))
        text = withoutLastCharacter(text);
    return text;
}
