/*
 * Formats numbers as zero-filled hex in either letter case through one shared helper.
 */
#include "hex_format.h"

namespace tavika {

namespace {

std::string hex(long long value, int width, const char* digits)
{
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest long long, whose positive value
    // would not fit.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    std::string text;
    // The body runs once even for 0, which gives one digit.
    do {
        text.insert(text.begin(), digits[magnitude % 16]);
        magnitude /= 16;
    } while (magnitude != 0);
    const int room = width - (negative ? 1 : 0);
    if (static_cast<int>(text.size()) < room)
        text.insert(0, room - text.size(), '0');
    return negative ? "-" + text : text;
}

}  // namespace

std::string upper_hex(long long value, int width)
{
    return hex(value, width, "0123456789ABCDEF");
}

std::string lower_hex(long long value, int width)
{
    return hex(value, width, "0123456789abcdef");
}

}  // namespace tavika
