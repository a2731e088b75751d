#include "batch/markupText.h"

#include "batch/jsonText.h"

#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0 when it is not one.
// U+FFFE and U+FFFF are no characters to XML either.
std::size_t sequenceLength(std::string_view bytes)
{
    char32_t codePoint = 0;
    const std::size_t length = jsonText::sequenceLength(bytes, codePoint);
    return codePoint == 0xFFFE || codePoint == 0xFFFF ? 0 : length;
}

std::string hexEscape(unsigned char byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

} // namespace

namespace markupText {

std::string visible(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes.front());
        const std::size_t length = sequenceLength(bytes);
        const bool control = length == 1 && (lead < 0x20 || lead == 0x7F) && lead != '\t' && lead != '\n' && lead != '\r';
        if (length == 0 || control) {
            out += hexEscape(lead);
            bytes.remove_prefix(1);
            continue;
        }
        out.append(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return out;
}

std::string escaped(std::string_view bytes, bool attribute)
{
    std::string out;
    const std::string text = visible(bytes);
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\r': out += "&#13;"; break; // a reader turns a bare one into a line feed
        default: out += c;
        }
    }
    return out;
}

} // namespace markupText
