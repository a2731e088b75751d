/*
 * Writes numbers as upper-case hex by indexing a digit table one nibble at a time, at fixed or
 * natural width.
 */
#include "core/word.h"

std::string hex4(Word value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[value >> 12], digits[(value >> 8) & 15], digits[(value >> 4) & 15], digits[value & 15]};
}

std::string hexNumber(unsigned value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    // Testing after the first digit makes 0 give "0", not an empty text.
    do {
        text.insert(text.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return text;
}
