// get_string: a text packed two characters to a word, always ending in a zero byte,
// placed at consecutive addresses from the placement counter.

#include "assembler.h"
#include "assembly_stop.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct TextCase {
    const char* text;
    std::vector<std::string> words;
};

class GetString : public testing::TestWithParam<TextCase> {};

// Each row gets a fresh assembler, whose placement counter is expected to begin at 0: the three
// words of "Hello" have addresses 0, 1 and 2, and the counter ends at 3.
TEST_P(GetString, PacksCharactersIntoWords)
{
    std::ostringstream out;
    tavika::Assembler assembler(out);
    const std::vector<tavika::Statement> words = assembler.get_string(GetParam().text, 7);

    // A fatal check, because the loop indexes the expected words by the size of the result.
    ASSERT_EQ(words.size(), GetParam().words.size()) << GetParam().text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text, GetParam().words[i]) << GetParam().text << " word " << i;
        EXPECT_EQ(words[i].address, static_cast<long long>(i));
        EXPECT_EQ(words[i].line, 7) << "every word reports the line of its string";
    }
    EXPECT_EQ(assembler.pc(), static_cast<long long>(words.size()));
}

// The first character of a pair takes the high byte, so "Hi" gives 4869. An even number of
// characters needs one more word for the zero byte, while the odd "Hey" has it in the low half of
// 7900. An empty text still gives one word.
INSTANTIATE_TEST_SUITE_P(Table, GetString, testing::Values(
    TextCase{"Hi", {"t 4869", "t 0000"}},
    TextCase{"Hey", {"t 4865", "t 7900"}},
    TextCase{"Hello", {"t 4865", "t 6C6C", "t 6F00"}},
    TextCase{"Hello ", {"t 4865", "t 6C6C", "t 6F20", "t 0000"}},
    TextCase{"A", {"t 4100"}},
    TextCase{"", {"t 0000"}},
    TextCase{"~ ", {"t 7E20", "t 0000"}},
    TextCase{"caf\xC3\xA9", {"t 6361", "t 66E9", "t 0000"}},   // one character, one byte
    TextCase{"\xFF", {"t FF00"}}));                              // a stray byte stands for itself

TEST(GetStringPlacement, ContinuesFromThePlacementCounter)
{
    std::ostringstream out;
    tavika::Assembler assembler(out);
    assembler.get_string("Hi", 1);
    // "Hi" has taken addresses 0 and 1, its second word holding only the zero byte.
    const auto words = assembler.get_string("Hey", 2);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].address, 2);
    EXPECT_EQ(words[1].address, 3);
    EXPECT_EQ(assembler.pc(), 4);
}

TEST(GetStringPlacement, RefusesACharacterThatDoesNotFitInAByte)
{
    std::ostringstream out;
    tavika::Assembler assembler(out);
    try {
        // The three bytes are the UTF-8 form of one character, U+20AC, which is above FF.
        assembler.get_string("5 \xE2\x82\xAC", 12);  // the euro sign
        ADD_FAILURE() << "no stop";
    } catch (const tavika::AssemblyStop& stop) {
        EXPECT_EQ(std::string(stop.what()), "Error in line 12: the text holds a character that does not fit in a byte");
    }
}

}  // namespace
