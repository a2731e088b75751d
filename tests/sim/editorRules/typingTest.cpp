// Typing hints and names in use, and where the hint goes, without a window.

#include "editorRules/hintPlace.h"
#include "editorRules/hintTables.h"
#include "editorRules/typingHints.h"
#include "editorRules/utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks what typing shows and collects, how text is cut by UTF-8 characters, and where a hint is
// placed, with no window involved. Typist splits a string into characters and passes them as key
// clicks to TypingHints, which acts on this view; the view records the shown hint, the label map
// and the console lines for the tests to compare. The label map kept here also answers whether a
// name is in use, so earlier typing affects later typing in the same Typist. The UTF-8 and
// placement tests call their functions directly.
struct RecordingView : TypingView {
    std::optional<std::string> hint; // what is shown, nothing while hidden
    std::vector<std::string> map;
    std::vector<std::string> console;

    void showHint(const std::string& text) override { hint = text; }
    void hideHint() override { hint.reset(); }
    bool labelMapHolds(const std::string& entry) const override
    {
        return std::find(map.begin(), map.end(), entry) != map.end();
    }
    void appendToLabelMap(const std::string& entry) override { map.push_back(entry); }
    void consoleLine(const std::string& line) override { console.push_back(line); }
};

// Keys as the window passes them: named keys by name, the rest by their character (UTF-8).
struct Typist {
    RecordingView view;
    // Built on view, so it must be declared after it: members are initialised in the order of
    // declaration.
    TypingHints hints{view};

    // Can be called repeatedly; the word being typed and the shown hint carry over from one call
    // to the next.
    void type(std::string_view characters)
    {
        Utf8Reader reader(characters);
        while (!reader.atEnd()) {
            const std::size_t start = reader.position();
            const char32_t c = reader.next();
            // The bytes between the two reader positions are one whole character, so é reaches
            // click as two bytes in one call and not as two clicks.
            const std::string_view character = characters.substr(start, reader.position() - start);
            if (c == U'\r')
                hints.click(TypedKey::Return, "\r");
            else if (c == U'\t')
                hints.click(TypedKey::Tab, "\t");
            else if (c == U'\b')
                hints.click(TypedKey::BackSpace, "");
            else
                hints.click(TypedKey::Other, character);
        }
    }
};

TEST(HintTables, BothTablesHaveTheSameTwentyFiveMnemonicsEachEndingInASpace)
{
    EXPECT_EQ(commands().size(), 25u);
    EXPECT_EQ(regies().size(), 25u);
    for (const auto& [key, effect] : commands()) {
        // With equal sizes and unique keys, finding each key of one table in the other proves that
        // both have the same keys; no loop the other way is needed.
        EXPECT_TRUE(regies().contains(key)) << key;
        EXPECT_TRUE(key.ends_with(' ')) << key;
    }
}

// One piece of typing and the hint left showing after its last key, not the hints seen on the way.
struct HintCase {
    const char* name;
    bool hintsOn;
    const char* typed;
    std::optional<const char*> hint; // nothing: no hint shown
};

// In "adx\bd " the BackSpace removes the x, so the space completes "add ". In "xadd " the word is
// xadd, and its ending does not count. A percent sign is passed over, so "%cp " still gives the
// hint of cp. The literal "\xc3\xa0" "dd " is in two parts because d is a hex digit and would be
// read into the escape.
const HintCase hintCases[] = {
    {"AddAtLineStart", true, "add ", "rd rs rt\nr[d] <-r[s] + r[t]"},
    {"UpperCaseIsNoMnemonic", true, "ADD ", std::nullopt},
    {"TwoSpacesThenJmp", true, "  jmp ", "aa\npc <- addr"},
    {"AfterATab", true, "\tdjnzi ", "rd rs rt\nr[d] = r[d] - 1; if (r[d] <> 0) pc <- r[s] + r[t]"},
    {"StoreTakesTheAddressFirst", true, "st ", "aa rd\nmem[addr] <- r[d]"},
    {"IndexedStore", true, "sti ", "rs rt rd\nmem[r[s] + r[t]] <- r[d]"},
    {"HintsOff", false, "add ", std::nullopt},
    {"PercentIsNotCollected", true, "%m ", std::nullopt},
    {"PercentBeforeAMnemonic", true, "%cp ", "rd rs\nr[d] <- r[s]"},
    {"NotAtAWordStart", true, "xadd ", std::nullopt},
    {"BackSpaceMendsTheMnemonic", true, "adx\bd ", "rd rs rt\nr[d] <-r[s] + r[t]"},
    {"BackSpaceTakesBackAWholeLetter", true, "add\xc3\xa9\b ", "rd rs rt\nr[d] <-r[s] + r[t]"},
    {"BackSpaceTakesBackAWholeSign", true, "jmp\xf0\x9f\x98\x80\b ", "aa\npc <- addr"},
    {"ALetterBeyondAsciiIsNoMnemonic", true, "\xc3\xa0" "dd ", std::nullopt},
    {"ReturnHidesTheHint", true, "add \r", std::nullopt},
    {"TabHidesTheHint", true, "add \t", std::nullopt},
    {"AWordThatIsNoMnemonicLeavesTheHint", true, "ld r1 ", "rd aa\nr[d] <- mem[addr]"},
};

class Hints : public ::testing::TestWithParam<HintCase> {};

TEST_P(Hints, ShowTheOperandsAndEffectOfAMnemonicJustTyped)
{
    const HintCase& c = GetParam();
    Typist typist;
    // Hints are off until hinton is called; the HintsOff row relies on that.
    if (c.hintsOn)
        typist.hints.hinton();
    typist.type(c.typed);
    if (c.hint) {
        // An optional compared with a string is unequal while it holds nothing, so a missing hint
        // fails here without being read.
        EXPECT_EQ(typist.view.hint, std::string(*c.hint));
    } else {
        EXPECT_EQ(typist.view.hint, std::nullopt);
    }
    // No row types a label or an equate, so collecting anything would be wrong.
    EXPECT_TRUE(typist.view.map.empty());
}

INSTANTIATE_TEST_SUITE_P(Typing, Hints, ::testing::ValuesIn(hintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Hints, SwitchingHintsOffLeavesAShownHintUntilReturn)
{
    Typist typist;
    typist.hints.hinton();
    typist.type("add ");
    typist.hints.hintoff();
    // With hints on, jmp would replace the hint of add. The old text must stay, which shows that
    // hintoff stops new hints but does not hide the shown one.
    typist.type("r1 jmp ");
    EXPECT_EQ(typist.view.hint, "rd rs rt\nr[d] <-r[s] + r[t]");
    // Return hides the hint even though hints are now off.
    typist.type("\r");
    EXPECT_EQ(typist.view.hint, std::nullopt);
}

struct NameCase {
    const char* name;
    const char* typed;
    std::vector<std::string> map;
    std::vector<std::string> console;
};

// In ".loop \r.loop " the first space stores .loop; the second finds it in the map, so a console
// line is written and the map keeps one entry. A sign alone is no name: ". loop " ends at its
// first space, and in the last row BackSpace removes the three bytes of the only letter, leaving
// "#" for Return.
const NameCase nameCases[] = {
    {"LabelEndedBySpace", ".loop ", {".loop"}, {}},
    {"LabelTwice", ".loop \r.loop ", {".loop"}, {"Name: .loop already in use"}},
    {"EquateEndedByReturn", "#max\r", {"#max"}, {}},
    {"EquateEndedByTab", "#max\t", {"#max"}, {}},
    {"LoneHashIsNoName", "#\r", {}, {}},
    {"LoneDotThenSpace", ". loop ", {}, {}},
    {"BackSpaceInAName", ".loox\bp ", {".loop"}, {}},
    {"LabelAndEquateShareTheMapButNotTheSign", ".size #size ", {".size", "#size"}, {}},
    {"EquateTwice", "#n\r#n\r", {"#n"}, {"Name: #n already in use"}},
    {"LabelThenAnInstruction", ".top add ", {".top"}, {}},
    {"ALetterBeyondAscii", ".caf\xc3\xa9 .caf\xc3\xa9 ", {".caf\xc3\xa9"}, {"Name: .caf\xc3\xa9 already in use"}},
    {"BackSpaceAfterALetterBeyondAscii", ".caf\xc3\xa9\be ", {".cafe"}, {}},
    {"BackSpaceTakesBackTheOnlyLetter", "#\xe2\x82\xac\b\r", {}, {}},
};

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, AreCollectedIntoTheLabelMapAndReportedWhenInUse)
{
    const NameCase& c = GetParam();
    Typist typist;
    // hinton is not called, so names must be collected while hints are off.
    typist.type(c.typed);
    EXPECT_EQ(typist.view.map, c.map);
    EXPECT_EQ(typist.view.console, c.console);
}

INSTANTIATE_TEST_SUITE_P(Typing, Names, ::testing::ValuesIn(nameCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CharacterCase {
    const char* name;
    const char* text;
    const char* withoutLast;
};

// Bytes that are no UTF-8 count one each, so that BackSpace still takes something back.
const CharacterCase characterCases[] = {
    {"Empty", "", ""},
    {"Ascii", "ab", "a"},
    {"TwoBytes", "a\xc3\xa9", "a"},
    {"ThreeBytes", "a\xe2\x82\xac", "a"},
    {"FourBytes", "a\xf0\x9f\x98\x80", "a"},
    {"ALoneContinuationByte", "a\xa9", "a"},
    {"ASequenceCutShort", "a\xe2\x82", "a\xe2"},
    {"Latin1Byte", "caf\xe9", "caf"},
};

class Characters : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(Characters, TheLastOneIsTakenBackWhole)
{
    // In the row cut short, only the byte 82 goes and E2 stays, so a second BackSpace is needed to
    // get back to "a".
    EXPECT_EQ(withoutLastCharacter(GetParam().text), GetParam().withoutLast);
}

INSTANTIATE_TEST_SUITE_P(Utf8, Characters, ::testing::ValuesIn(characterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, WhiteSpaceIsTrimmedByCharacters)
{
    EXPECT_EQ(trimmed(" \t demo \r\n"), "demo");
    // Both spaces are longer than a byte, two and three bytes, and must go whole.
    EXPECT_EQ(trimmed("\xc2\xa0" "demo" "\xe3\x80\x80"), "demo") << "a no-break space and an ideographic space";
    EXPECT_EQ(trimmed("caf\xc3\xa9"), "caf\xc3\xa9") << "é is no space, though its last byte is A9";
    EXPECT_EQ(trimmed("   "), "");
}

// One placement: the source text's line count and font size, the cursor, the hint's size, the area
// it must stay in, and the expected top left corner.
struct PlaceCase {
    const char* name;
    int lines, fontSize;
    Point cursor; // the top left of the cursor's 1 x 12 box
    Size hint;
    Box area;
    Point placed;
};

// Room enough for the rule alone, and the source text of a Linux PC.
const Box roomy(0, 0, 1000, 1000);
// The right edge is at 2 + 660 = 662 and the bottom edge at 2 + 440 = 442. A hint 250 wide
// therefore starts at 412 at most, and one 40 high at 402.
const Box pcArea(2, 2, 660, 440);

// 29 lines at size 10 (Linux and Windows) put the threshold at 280 px; 33 at 14 (macOS), 448.
const PlaceCase placeCases[] = {
    {"PcAtTheThreshold", 29, 10, {37, 280}, {100, 30}, roomy, {237, 280}},
    {"PcJustBelowIt", 29, 10, {37, 281}, {100, 30}, roomy, {237, 261}},
    {"PcTopLine", 29, 10, {37, 4}, {100, 30}, roomy, {237, 4}},
    {"MacAtTheThreshold", 33, 14, {37, 448}, {100, 30}, roomy, {237, 448}},
    {"MacJustBelowIt", 33, 14, {37, 449}, {100, 30}, roomy, {237, 429}},
    {"PushedLeftOffTheRightEdge", 29, 10, {300, 100}, {250, 30}, pcArea, {412, 100}},
    {"PushedUpOffTheBottomEdge", 29, 10, {37, 430}, {100, 40}, pcArea, {237, 402}},
    {"PushedOntoTheCursorGoesBelowIt", 29, 10, {600, 100}, {250, 30}, pcArea, {412, 112}},
    {"PushedOntoTheCursorAtTheBottomGoesAboveIt", 29, 10, {600, 428}, {250, 30}, pcArea, {412, 398}},
};

class Places : public ::testing::TestWithParam<PlaceCase> {};

// The hint starts 200 px right of the cursor, 37 giving 237, and 20 px higher once the cursor is
// below the threshold, 281 giving 261. Both thresholds equal (lines - 1) * font size: 28 * 10 and
// 32 * 14. For the cursor at 600, 428 the hint is pushed left to 412 and lifted to 408, where it
// covers the cursor; below it would end at 440 + 30 = 470, past 442, so it goes above, at 428 - 30
// = 398.
TEST_P(Places, TheHintSitsRightOfTheCursorInsideTheArea)
{
    const PlaceCase& c = GetParam();
    const Box cursor(c.cursor, Size{1, 12});
    const std::optional<Point> at = hintPosition(cursor, c.lines, c.fontSize, c.hint, c.area);
    // The place is optional, so it must be checked before it is dereferenced below.
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, c.placed);
    // These two rules hold for all rows whatever the expected point, so a mistaken number in a new
    // row shows up here as well.
    EXPECT_TRUE(c.area.contains(Box(*at, c.hint)));
    EXPECT_FALSE(Box(*at, c.hint).intersects(cursor));
}

INSTANTIATE_TEST_SUITE_P(Hint, Places, ::testing::ValuesIn(placeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A cursor scrolled out of sight is passed as nothing, and the answer is then nothing too, not a
// default place.
TEST(Places, ACursorOutOfSightGivesNoPlace)
{
    EXPECT_EQ(hintPosition(std::nullopt, 29, 10, Size{100, 30}, pcArea), std::nullopt);
}

// The boxes count whole pixels, as the window's do: boxes that only touch share none.
TEST(Places, BoxesThatTouchDoNotMeet)
{
    const Box left(0, 0, 10, 10);
    // A box at 0 with width 10 covers the pixels 0 to 9, so the two share exactly the pixel 9, 9.
    EXPECT_TRUE(left.intersects(Box(9, 9, 5, 5)));
    EXPECT_FALSE(left.intersects(Box(10, 0, 5, 5)));
    EXPECT_FALSE(left.intersects(Box(0, 10, 5, 5)));
    EXPECT_TRUE(left.contains(Box(0, 0, 10, 10)));
    // Same size but one pixel to the right: its last column is 10, outside left.
    EXPECT_FALSE(left.contains(Box(1, 0, 10, 10)));
}

} // namespace
