#include "assembler.h"
#include "literal.h"

#include <climits>

namespace tavika {

namespace {

using Reason = LiteralError::Reason;

std::string_view trim_blanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Unsigned digits in the given base; nothing for no digits, a stray character or
// a value past 64 bits.
std::optional<Value> read_digits(std::string_view digits, int base, bool negative = false)
{
    if (digits.empty())
        return std::nullopt;
    unsigned long long magnitude = 0;
    const unsigned long long limit = negative ? 1ULL + LLONG_MAX : LLONG_MAX;
    for (char c : digits) {
        const int d = digit_value(c);
        if (d >= base)
            return std::nullopt;
        if (__builtin_mul_overflow(magnitude, static_cast<unsigned long long>(base), &magnitude)
            || __builtin_add_overflow(magnitude, static_cast<unsigned long long>(d), &magnitude) || magnitude > limit)
            throw LiteralError(Reason::too_large, "is too large");
    }
    if (negative)
        return magnitude == 1ULL + LLONG_MAX ? LLONG_MIN : -static_cast<Value>(magnitude);
    return static_cast<Value>(magnitude);
}

// A whole number with an optional sign: decimal (no leading zero unless the number
// is zero), or hex, octal or binary after 0x, 0o, 0b.
std::optional<Value> read_whole_number(std::string_view text)
{
    text = trim_blanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.size() > 2 && text[0] == '0') {
        const char prefix = static_cast<char>(text[1] | 0x20);
        const int base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 0;
        if (base != 0)
            return read_digits(text.substr(2), base, negative);
    }
    if (text.size() > 1 && text[0] == '0' && text.find_first_not_of('0') != std::string_view::npos)
        return std::nullopt;
    return read_digits(text, 10, negative);
}

// The commonest literal by far, a number as the assembler itself writes one (a symbol's or
// register's value, a result): digits without sign or leading zero, too few to overflow.
std::optional<Value> plain_decimal(std::string_view text)
{
    if (text.empty() || text.size() > 18 || text[0] < '1' || text[0] > '9')
        return std::nullopt;
    Value value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void throw_if_overflowed(bool overflowed)
{
    if (overflowed)
        throw LiteralError(Reason::too_large, "is too large");
}

}  // namespace

std::optional<Value> read_decimal(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    return read_digits(text, 10, negative);
}

std::optional<Value> read_hex(std::string_view text)
{
    return read_digits(text, 16);
}

CodePoint decode_code_point(std::string_view text)
{
    if (text.empty())
        return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length <= 1 || length > text.size())
        return {lead, 1};
    unsigned long code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return {lead, 1};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length};
}

Value apply_operator(char op, Value left, Value right)
{
    Value result = 0;
    switch (op) {
    case '+':
        throw_if_overflowed(__builtin_add_overflow(left, right, &result));
        return result;
    case '-':
        throw_if_overflowed(__builtin_sub_overflow(left, right, &result));
        return result;
    case '*':
        throw_if_overflowed(__builtin_mul_overflow(left, right, &result));
        return result;
    case '/': {
        if (right == 0)
            throw LiteralError(Reason::division_by_zero, "divides by zero");
        if (left == LLONG_MIN && right == -1)
            throw LiteralError(Reason::too_large, "is too large");
        Value quotient = left / right;
        if (left % right != 0 && ((left < 0) != (right < 0)))
            --quotient;  // rounded down, not towards zero
        return quotient;
    }
    case '%': {
        if (right == 0)
            throw LiteralError(Reason::division_by_zero, "divides by zero");
        if (right == -1)
            return 0;
        Value remainder = left % right;
        if (remainder != 0 && ((remainder < 0) != (right < 0)))
            remainder += right;  // the sign of the right operand
        return remainder;
    }
    case '&':
        return left & right;
    case '|':
        return left | right;
    case '^':
        return left ^ right;
    case '<':
        if (right < 0)
            throw LiteralError(Reason::unreadable, "cannot be read");
        if (left == 0)
            return 0;
        if (right >= 63 || ((left << right) >> right) != left)
            throw LiteralError(Reason::too_large, "is too large");
        return left << right;
    case '>':
        if (right < 0)
            throw LiteralError(Reason::unreadable, "cannot be read");
        if (right >= 63)
            return left < 0 ? -1 : 0;
        return left >> right;
    default:
        throw LiteralError(Reason::unreadable, "cannot be read");
    }
}

Value Assembler::parse_literal(std::string_view num) const
{
    if (const auto plain = plain_decimal(num))
        return *plain;
    // Made only when thrown: most literals are read without fault, millions of them.
    const auto unreadable = [] { return LiteralError(Reason::unreadable, "cannot be read"); };
    if (!num.empty() && num[0] == '$') {
        const auto digits = num.find_first_not_of('$');
        const auto value = read_hex(digits == std::string_view::npos ? std::string_view{} : num.substr(digits));
        if (!value)
            throw unreadable();
        return *value;
    }
    if (!num.empty() && num[0] == '\'') {
        const auto rest = num.substr(std::min(num.size(), num.find_first_not_of('\'')));
        const CodePoint character = decode_code_point(rest);
        if (character.length == 0 || character.length != rest.size())
            throw unreadable();
        return static_cast<Value>(character.code);
    }
    // No precedence: the first operator of this list found after the first character
    // cuts the whole text, and only the first two parts count. Most literals are plain
    // numbers, so one look for any operator comes before the search in the list's order.
    constexpr std::string_view operators = "+-*/%&|^<>";
    if (num.size() >= 2 && num.find_first_of(operators, 1) != std::string_view::npos) {
        for (const char op : operators) {
            if (num.find(op, 1) == std::string_view::npos)
                continue;
            const auto cut = num.find(op);
            const auto left = read_decimal(trim_blanks(num.substr(0, cut)));
            auto rest = num.substr(cut + 1);
            const auto right = read_decimal(trim_blanks(rest.substr(0, rest.find(op))));
            if (!left || !right)
                throw unreadable();
            return apply_operator(op, *left, *right);
        }
    }
    const auto value = read_whole_number(num);
    if (!value)
        throw unreadable();
    return *value;
}

}  // namespace tavika
