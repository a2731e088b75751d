// Text in a JSON line: whatever a console line or a file name holds comes out as one line of
// valid JSON that reads back as it was.

#include "batch/jsonText.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonText, TextIsQuotedSoThatItReadsBackUnchanged)
{
    // Controls, a quote and a backslash, an accented letter and a character beyond 16 bits.
    const std::string text = "a\"b\\c\td\ne\b\f\x01\x7F\xC3\xA9\xF0\x9F\x8E\xB5";
    const std::string quoted = jsonText::quoted(text);
    EXPECT_EQ(quoted.find('\n'), std::string::npos);
    EXPECT_EQ(quoted.find('\t'), std::string::npos);
    const nlohmann::json back = nlohmann::json::parse("[" + quoted + "]", nullptr, false);
    ASSERT_TRUE(back.is_array()) << quoted;
    EXPECT_EQ(back.at(0), text);
}

TEST(JsonText, LineSeparatorsAreEscapedWhereverTheyStand)
{
    const std::string separators = "a\u0085b\u2028c\u2029d";
    const std::string raw = "[\"" + separators + "\"]";
    const std::string escaped = R"(["a\u0085b\u2028c\u2029d"])";
    EXPECT_EQ(jsonText::withLineSeparatorsEscaped(raw), escaped);
    EXPECT_EQ(jsonText::quoted(separators), R"("a\u0085b\u2028c\u2029d")");
    EXPECT_EQ(jsonText::withLineSeparatorsEscaped("[\"\u00e9\u20ac\"]"), "[\"\u00e9\u20ac\"]")
        << "other characters of the same lead bytes stay as they are";
}

TEST(JsonText, BytesThatAreNotUtf8BecomeLoneSurrogatesThatPythonTurnsBack)
{
    // A Latin-1 name, a stray continuation byte, a truncated sequence, an overlong slash and an
    // encoded surrogate: each byte outside valid UTF-8 is kept apart as \udcXX.
    EXPECT_EQ(jsonText::quoted("caf\xe9.vxh"), R"("caf\udce9.vxh")");
    EXPECT_EQ(jsonText::quoted("\x80"), R"("\udc80")");
    EXPECT_EQ(jsonText::quoted("a\xe2\x82"), R"("a\udce2\udc82")");
    EXPECT_EQ(jsonText::quoted("\xc0\xaf"), R"("\udcc0\udcaf")");
    EXPECT_EQ(jsonText::quoted("\xed\xa0\x80"), R"("\udced\udca0\udc80")");
    EXPECT_EQ(jsonText::objectWithFileFirst("x\xff", R"({"stop":"Halt"})"), R"({"file":"x\udcff","stop":"Halt"})");
}

} // namespace
