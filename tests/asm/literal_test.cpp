// parse_literal: the literal forms of equates, %m and %s values and of the right
// operand of spaced operators.

#include "assembler.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace {

using tavika::LiteralError;
using Reason = LiteralError::Reason;

struct LiteralCase {
    const char* text;
    std::optional<long long> value;  // nothing: the literal is refused
    Reason reason = Reason::unreadable;
};

class ParseLiteral : public testing::TestWithParam<LiteralCase> {};

TEST_P(ParseLiteral, GivesValueOrRefuses)
{
    std::ostringstream out;
    const tavika::Assembler assembler(out);
    const LiteralCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(assembler.parse_literal(c.text), *c.value) << c.text;
    } else {
        try {
            const long long value = assembler.parse_literal(c.text);
            ADD_FAILURE() << c.text << " gave " << value;
        } catch (const LiteralError& error) {
            EXPECT_EQ(error.reason(), c.reason) << c.text;
        }
    }
    EXPECT_EQ(out.str(), "") << "a literal prints nothing";
}

INSTANTIATE_TEST_SUITE_P(Table, ParseLiteral, testing::Values(
    // "$" hex, every leading "$" removed
    LiteralCase{"$1F", 31}, LiteralCase{"$$1f", 31}, LiteralCase{"$", std::nullopt}, LiteralCase{"$1G", std::nullopt},
    // character codes, every leading quote removed, no closing quote
    LiteralCase{"'A", 65}, LiteralCase{"''A", 65}, LiteralCase{"' ", 32}, LiteralCase{"'\xC3\xA9", 233},
    LiteralCase{"'AB", std::nullopt}, LiteralCase{"'", std::nullopt},
    // one operator between two decimal parts, checked in a fixed order, no precedence
    LiteralCase{"5+1", 6}, LiteralCase{"1+2+3", 3}, LiteralCase{"2 + 3", 5}, LiteralCase{"-5+3", -2},
    LiteralCase{"5-7", -2}, LiteralCase{"6*7", 42}, LiteralCase{"7/2", 3}, LiteralCase{"-7/2", -4},
    LiteralCase{"7%3", 1}, LiteralCase{"-7%3", 2}, LiteralCase{"12&10", 8}, LiteralCase{"12|3", 15},
    LiteralCase{"12^10", 6}, LiteralCase{"1<4", 16}, LiteralCase{"256>4", 16}, LiteralCase{"-16>2", -4},
    LiteralCase{"08+1", 9},
    LiteralCase{"2*3+1", std::nullopt}, LiteralCase{"-5-3", std::nullopt}, LiteralCase{"5-", std::nullopt},
    LiteralCase{"7%-3", std::nullopt}, LiteralCase{"1<-1", std::nullopt},
    LiteralCase{"5/0", std::nullopt, Reason::division_by_zero}, LiteralCase{"5%0", std::nullopt, Reason::division_by_zero},
    LiteralCase{"1<70", std::nullopt, Reason::too_large},
    LiteralCase{"9223372036854775807+1", std::nullopt, Reason::too_large},
    // whole numbers: decimal without a leading zero, prefixed hex, octal and binary
    LiteralCase{"31", 31}, LiteralCase{"-1", -1}, LiteralCase{"+5", 5}, LiteralCase{"0", 0}, LiteralCase{"0x1F", 31},
    LiteralCase{"0X1f", 31}, LiteralCase{"0o17", 15}, LiteralCase{"0O17", 15}, LiteralCase{"0b101", 5},
    LiteralCase{"-0x10", -16}, LiteralCase{"9223372036854775807", 9223372036854775807LL},
    LiteralCase{"007", std::nullopt}, LiteralCase{"", std::nullopt}, LiteralCase{"count", std::nullopt},
    LiteralCase{"0x", std::nullopt}, LiteralCase{"0b102", std::nullopt}, LiteralCase{"1.5", std::nullopt},
    LiteralCase{"99999999999999999999", std::nullopt, Reason::too_large}));

}  // namespace
