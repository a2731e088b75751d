#include "listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// A listing line as the format says it is: the address and word columns (or blanks as wide),
// the line number right-aligned in five places, and the source line after two blanks.
std::string expected_line(const std::string& columns, int number, const std::string& raw)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s%5d", columns.c_str(), number);
    return std::string(text) + (raw.empty() ? "" : "  " + raw) + "\n";
}

// Line by line, naming the first that differs: a whole listing is too long to be shown.
void expect_same_lines(const std::string& listed, const std::string& expected)
{
    std::istringstream got(listed), wanted(expected);
    std::string a, b;
    for (int line = 1; std::getline(wanted, b); ++line) {
        ASSERT_TRUE(std::getline(got, a)) << "the listing ends before line " << line;
        ASSERT_EQ(a.size(), b.size()) << "line " << line << " is " << a.size() << " characters long";
        ASSERT_TRUE(a == b) << "line " << line << ": " << a.substr(0, 80) << " instead of " << b.substr(0, 80);
    }
    EXPECT_FALSE(std::getline(got, a)) << "the listing goes on after the lines expected";
    EXPECT_EQ(listed.size(), expected.size());
}

}  // namespace

// Line numbers are counted on from line to line: every change in the count of digits, and a
// number that does not follow the one before, comes out as the number written afresh.
TEST(Listing, NumbersEveryLineAcrossEachNewDigit)
{
    std::ostringstream file;
    tavika::Listing listing(file);
    std::string expected;
    const std::string blanks(10, ' '); // as wide as "00  B105  "
    for (int number = 1; number <= 100'001; ++number) {
        const std::string raw = number % 3 ? "" : "; line " + std::to_string(number);
        listing.source_line(number, raw);
        expected += expected_line(blanks, number, raw);
    }
    for (const int number : {7, 7, 1'000'000, 42}) { // out of order: never from the reader, still right
        listing.source_line(number, "x");
        expected += expected_line(blanks, number, "x");
    }
    listing.finish();
    expect_same_lines(file.str(), expected);
}

// A line longer than the pieces the listing hands to the file is kept whole, its word filled
// in in front of it, and a text string's later words follow on lines of their own.
TEST(Listing, KeepsALongLineWholeWithItsWords)
{
    struct Case {
        const char* name;
        std::size_t length;
    };
    for (const Case& c : {Case{"short", 3}, Case{"longer than the slack", 40}, Case{"three mebibytes", 3u << 20}}) {
        std::ostringstream file;
        tavika::Listing listing(file);
        const std::string raw(c.length, 'q');
        listing.source_line(1, "start");
        listing.word(0, 0xB105);
        listing.source_line(2, raw);
        listing.word(1, 0x0041);
        listing.word(2, 0x0042);
        listing.source_line(3, "");
        listing.finish();
        const std::string expected = expected_line("00  B105  ", 1, "start") + expected_line("01  0041  ", 2, raw) +
                                     "02  0042\n" + expected_line(std::string(10, ' '), 3, "");
        SCOPED_TRACE(c.name);
        expect_same_lines(file.str(), expected);
    }
}
