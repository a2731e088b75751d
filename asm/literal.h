#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavika {

// Why a literal or an operator could not give a value.
class LiteralError : public std::runtime_error {
public:
    enum class Reason { unreadable, division_by_zero, too_large };

    LiteralError(Reason reason, const std::string& what) : std::runtime_error(what), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// Values are whole numbers held in 64 bits; anything beyond is "too large".
using Value = long long;

// The operators shared by literals ("5+1") and spaced operators ("5 + 1").
Value apply_operator(char op, Value left, Value right);

// A signed decimal number with nothing around it ("12", "-3", "+007"); leading
// zeros are accepted, as for the parts of a literal expression.
std::optional<Value> read_decimal(std::string_view text);

// Hex digits only (at least one), no sign and no prefix.
std::optional<Value> read_hex(std::string_view text);

// The first character of UTF-8 text as a code point and its length in bytes; a byte
// that does not start a valid sequence stands for itself.
struct CodePoint {
    unsigned long code = 0;
    std::size_t length = 0;
};
CodePoint decode_code_point(std::string_view text);

}  // namespace tavika
