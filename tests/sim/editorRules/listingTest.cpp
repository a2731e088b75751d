// Reading the assembler's listing into the map from addresses to source lines.

#include "editorRules/listingMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A listing as the assembler writes it: a comment, a label with a call, a text of three words
// and a line with a tab; line 2 is empty.
const std::string subroutineListing = "              1  ; doubles REG-1\n"
                                      "              2\n"
                                      "00  B101      3          lda r1, 1\n"
                                      "01  8703      4  . again jlk r7, double\n"
                                      "02  0000      5          hlt\n"
                                      "03  1111      6  . double add r1, r1, r1\n"
                                      "04  5870      7  \tjmpi r7, r0\t; back\n"
                                      "05  4865      8  . msg %t Hello\n"
                                      "06  6C6C\n"
                                      "07  6F00\n"
                                      "              9  ; the end\n";

TEST(ListingMap, GivesTheLineOfEveryWord)
{
    const std::optional<ListingMap> map = ListingMap::read(subroutineListing);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->lineCount(), 9);
    const std::vector<std::pair<int, int>> addressToLine = {{0, 3}, {1, 4}, {2, 5}, {3, 6},
                                                            {4, 7}, {5, 8}, {6, 8}, {7, 8}};
    for (const auto& [address, line] : addressToLine)
        EXPECT_EQ(map->lineAt(address), line) << "address " << address;
    // The last word is at address 7, so 8 is the first address without a line.
    EXPECT_EQ(map->lineAt(8), std::nullopt);
    EXPECT_EQ(map->words().at(4).word, 0x5870);
    EXPECT_EQ(map->words().at(7).word, 0x6F00);
}

// lineHolding() gives a line only if the word passed in equals the one listed for that address.
// Address 3 is listed with 1111, so 1112 finds nothing.
TEST(ListingMap, AWordWrittenOverIsNoLongerItsLines)
{
    const std::optional<ListingMap> map = ListingMap::read(subroutineListing);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->lineHolding(3, 0x1111), 6);
    EXPECT_EQ(map->lineHolding(3, 0x1112), std::nullopt) << "a tape or a store put another word there";
    // An address the listing does not hold has no line whatever the word, zero included.
    EXPECT_EQ(map->lineHolding(8, 0x0000), std::nullopt);
}

TEST(ListingMap, KeepsEachSourceLineAsTheFileHoldsIt)
{
    const std::optional<ListingMap> map = ListingMap::read(subroutineListing);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->sourceLine(1), "; doubles REG-1");
    EXPECT_EQ(map->sourceLine(2), "");
    // Two of the ten blanks after the line number part it from the source; the other eight are the
    // line's own indentation and must be kept.
    EXPECT_EQ(map->sourceLine(3), "        lda r1, 1");
    EXPECT_EQ(map->sourceLine(7), "\tjmpi r7, r0\t; back");
    // Lines count from 1 to 9 here, so 0 and 10 lie just outside at either end.
    EXPECT_EQ(map->sourceLine(0), std::nullopt);
    EXPECT_EQ(map->sourceLine(10), std::nullopt);
}

// One source line of the listing above, with the addresses of its words and the line that
// statementFrom() gives for it. No addresses means the line holds no word; no statement means no
// word follows from that line on.
struct LineCase {
    const char* name;
    int line;
    std::vector<int> addresses;
    std::optional<int> statement;
};

const LineCase lineCases[] = {
    {"OneWord", 4, {1}, 4},
    {"TextOfThreeWords", 8, {5, 6, 7}, 8},
    {"CommentTakesTheNextStatement", 1, {}, 3},
    {"EmptyLineTakesTheNextStatement", 2, {}, 3},
    {"CommentAfterTheLastWordHasNone", 9, {}, std::nullopt},
    {"BeyondTheSource", 12, {}, std::nullopt},
};

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, GiveTheirAddressesAndTheirStatement)
{
    const std::optional<ListingMap> map = ListingMap::read(subroutineListing);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->addressesOf(GetParam().line), GetParam().addresses);
    EXPECT_EQ(map->statementFrom(GetParam().line), GetParam().statement);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ListingMap, Lines, ::testing::ValuesIn(lineCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormCase {
    const char* name;
    const char* listing;
    // Whether read() is to give a map at all. An empty listing still gives one.
    bool read;
};

// Line numbers must start at 1 and rise by one, and a row without a number needs a numbered row
// before it to belong to.
const FormCase formCases[] = {
    {"Empty", "", true},
    {"CarriageReturnsEndLines", "00  B101      1  lda r1, 1\r\n              2  hlt\r\n", true},
    {"NoLineFeedAtTheEnd", "00  B101      1  lda r1, 1", true},
    {"AddressFromHundredOn", "100  B101      1  lda r1, 1\n", true},
    {"NoLineNumber", "00  B101      x  lda r1, 1\n", false},
    {"LineNumbersMustRunOn", "              1  a\n              3  b\n", false},
    {"LineNumbersStartAtOne", "              2  a\n", false},
    {"FurtherWordBeforeAnyLine", "00  6C6C\n              1  a\n", false},
    {"WordOfThreeDigits", "00  B10      1  lda r1, 1\n", false},
    {"OneBlankBeforeTheSource", "00  B101      1 lda r1, 1\n", false},
    {"NoBlankBeforeTheNumber", "00  B101X     1  x\n", false},
    {"AnEmptyLineInside", "              1  a\n\n              2  b\n", false},
    {"PlainSourceText", "lda r1, 1\nhlt\n", false},
    {"AssemblerBanner", "tavika V2.1\nSeems OK\n", false},
    {"NumberTooLong", "              1234567890  a\n", false},
};

class Forms : public ::testing::TestWithParam<FormCase> {};

TEST_P(Forms, AreReadWholeOrNotAtAll)
{
    EXPECT_EQ(ListingMap::read(GetParam().listing).has_value(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(ListingMap, Forms, ::testing::ValuesIn(formCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListingMap, AnAddressFromHundredOnIsReadInHex)
{
    const std::optional<ListingMap> map = ListingMap::read("100  B101      1  lda r1, 1\n");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->lineAt(0x100), 1);
    EXPECT_EQ(map->lineAt(100), std::nullopt);
}

} // namespace
