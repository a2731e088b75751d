/*
 * Builds JSON text from raw bytes, one UTF-8 sequence at a time. The decoder at the top settles
 * how many bytes belong together and which character they make; the quoting loop copies, escapes
 * or replaces them by that answer, and the object builder quotes its name through the same loop.
 * The separator pass takes finished JSON instead and matches raw bytes without decoding. Nothing
 * is kept between calls.
 */
#include "batch/jsonText.h"

#include <array>
#include <cstdint>
#include <cstdio>

std::size_t jsonText::sequenceLength(std::string_view bytes, char32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    // The smallest character that needs this many bytes: C0 80 decodes to 0, which is below 0x80,
    // so it is refused as overlong.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Has to come before the loop, which reads up to `length` bytes without looking at the size.
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each further byte adds six low bits: E2 80 A8 gives 0x2, then 0x80, then 0x2028.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < least || codePoint > 0x10FFFF || surrogate)
        return 0;
    return length;
}

namespace {

std::string unicodeEscape(unsigned value)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "\\u%04x", value);
    return text.data();
}

bool separatesLines(char32_t codePoint)
{
    return codePoint == 0x85 || codePoint == 0x2028 || codePoint == 0x2029;
}

} // namespace

namespace jsonText {

std::string quoted(std::string_view bytes)
{
    std::string out = "\"";
    out.reserve(bytes.size() + 2);
    while (!bytes.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = sequenceLength(bytes, codePoint);
        if (length == 0) {
            out += unicodeEscape(0xDC00u | static_cast<unsigned char>(bytes.front()));
            bytes.remove_prefix(1);
            continue;
        }
        switch (codePoint) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (codePoint < 0x20 || separatesLines(codePoint))
                out += unicodeEscape(static_cast<unsigned>(codePoint));
            else
                out.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length);
    }
    out += '"';
    return out;
}

std::string withLineSeparatorsEscaped(std::string json)
{
    std::string out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Past the end this reads 0, which matches no separator byte, so a sequence cut short is
        // copied unchanged.
        const auto at = [&](std::size_t k) { return k < json.size() ? static_cast<unsigned char>(json[k]) : 0u; };
        if (at(i) == 0xC2 && at(i + 1) == 0x85) {
            out += unicodeEscape(0x85);
            i += 1;
        } else if (at(i) == 0xE2 && at(i + 1) == 0x80 && (at(i + 2) == 0xA8 || at(i + 2) == 0xA9)) {
            out += unicodeEscape(at(i + 2) == 0xA8 ? 0x2028 : 0x2029);
            i += 2;
        } else {
            out += json[i];
        }
    }
    return out;
}

std::string objectWithFileFirst(std::string_view file, std::string_view rest)
{
    std::string out = "{\"file\":" + quoted(file);
    // `rest` is "{}" or "{...}": its members follow the name.
    if (rest.size() > 2)
        out += ',';
    // Drops the opening brace of `rest` and lets its closing brace end the whole object; an empty
    // `rest` would make substr throw.
    out.append(rest.substr(1));
    return out;
}

} // namespace jsonText
