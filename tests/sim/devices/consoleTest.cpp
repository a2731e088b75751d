/*
 * Tests the console and its keypad through views that record what is shown, so that each step can
 * be read back without a window. A word scrolls to a new line before it is written, while
 * characters join the current line. The keypad takes digits only from begin_read until the fourth
 * digit or end_read; a finished word goes to `wordTyped` and is echoed as a console line.
 * Separately from such reads, get_keypad turns the key being held into a number.
 */
#include "recordingViews.h"


#include <gtest/gtest.h>

#include <string>

namespace {

// `input` chooses the form: true gives the echo, an arrow and four hex digits; false gives hex,
// signed decimal and, for words that are not negative, the character, with tabs between.
struct WordLineCase {
    const char* name;
    int word;
    bool input;
    std::string expected;
};

class WordLines : public ::testing::TestWithParam<WordLineCase> {};

TEST_P(WordLines, WordWriteGivesItsLine)
{
    RecordingConsole view;
    OperConsole console(view);
    console.oper_write(GetParam().word, GetParam().input);
    EXPECT_EQ(console.operline(), 1); // a word write scrolls before it writes
    EXPECT_EQ(view.shown[1], GetParam().expected);
    EXPECT_EQ(console.line(1), GetParam().expected);
}

// Words are read as signed 16 bits, so 0x8000 is -32768 and has no character. 0xE9 becomes the two
// UTF-8 bytes C3 A9. For zero the null character is appended separately, because a string built
// from a literal ends at its first one.
INSTANTIATE_TEST_SUITE_P(
    Console, WordLines,
    ::testing::Values(
        WordLineCase{"letter", 0x41, false, "$0041\t65\tA"},
        WordLineCase{"answer", 42, false, "$002A\t42\t*"},
        // The character of code 7FFF, in UTF-8.
        WordLineCase{"largestPositive", 0x7FFF, false, "$7FFF\t32767\t\xE7\xBF\xBF"},
        WordLineCase{"accented", 0xE9, false, "$00E9\t233\t\xC3\xA9"},
        WordLineCase{"smallestNegative", 0x8000, false, "$8000\t-32768"},
        WordLineCase{"minusOne", 0xFFFF, false, "$FFFF\t-1"},
        WordLineCase{"zero", 0, false, std::string("$0000\t0\t") + '\0'},
        WordLineCase{"keypadEcho", 0x1A2F, true, "->$1A2F"},
        WordLineCase{"keypadEchoOfANegative", 0xFFFF, true, "->$FFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Console, NineWordsFillLinesOneToEightThenScroll)
{
    RecordingConsole view;
    OperConsole console(view);
    for (int word = 1; word <= 8; ++word)
        console.oper_write(word, true);
    EXPECT_EQ(view.shown[0], "");
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(view.shown[i], OperConsole::wordLine(i, true)) << "line " << i;
    console.oper_write(9, true);
    EXPECT_EQ(console.operline(), 8);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(view.shown[i], OperConsole::wordLine(i + 1, true)) << "line " << i;
}

TEST(Console, CharactersAppendToTheCurrentLineWithoutScrolling)
{
    RecordingConsole view;
    OperConsole console(view);
    console.oper_write_ascii(0x0141); // only the low seven bits count
    console.oper_write_ascii(0x42);
    EXPECT_EQ(console.operline(), 0);
    EXPECT_EQ(view.shown[0], "AB");
    console.oper_write_ascii(128); // not 0, but its low seven bits are: the character of code 0
    EXPECT_EQ(console.line(0), std::string("AB") + '\0');
    EXPECT_EQ(console.operline(), 0);
}

TEST(Console, CharacterTextHasNoLengthLimit)
{
    RecordingConsole view;
    OperConsole console(view);
    for (int i = 0; i < 100; ++i)
        console.oper_write_ascii('x');
    EXPECT_EQ(console.line(0).size(), 100u);
}

TEST(Console, CodeZeroOnTheLastLineScrollsAndLeavesItEmpty)
{
    RecordingConsole view;
    OperConsole console(view);
    for (int word = 1; word <= 8; ++word)
        console.oper_write(word, true);
    console.oper_write_ascii('Z');
    console.oper_write_ascii(0);
    EXPECT_EQ(console.operline(), 8);
    EXPECT_EQ(view.shown[8], "");
    EXPECT_EQ(view.shown[7], OperConsole::wordLine(8, true) + "Z");
    EXPECT_EQ(view.shown[0], OperConsole::wordLine(1, true));
}

TEST(Console, ClearEmptiesEveryLineAndStartsAtTheTop)
{
    RecordingConsole view;
    OperConsole console(view);
    // Twelve words are enough to scroll, so the clear starts with all nine lines filled and the
    // position at 8.
    for (int word = 1; word <= 12; ++word)
        console.oper_write(word, false);
    console.clear();
    EXPECT_EQ(console.operline(), 0);
    for (int i = 0; i < OperConsole::lineCount; ++i)
        EXPECT_EQ(view.shown[i], "") << "line " << i;
    console.oper_write(5, false);
    EXPECT_EQ(view.shown[1], OperConsole::wordLine(5, false));
}

// --- the keypad -------------------------------------------------------------------------

class KeypadRules : public ::testing::Test {
protected:
    RecordingConsole consoleView;
    // Members are built in the order declared: the console takes `consoleView`, and the keypad
    // takes `view` and `console`, so each must stand after what it is given.
    OperConsole console{consoleView};
    RecordingKeypad view;
    Keypad keypad{view, console};
    std::vector<int> handedOn; // the words the keypad passed on

    KeypadRules()
    {
        keypad.wordTyped = [this](int word) { handedOn.push_back(word); };
    }

    void type(std::initializer_list<const char*> digits)
    {
        for (const char* digit : digits)
            keypad.keypad(digit);
    }
};

TEST_F(KeypadRules, FourDigitsMakeTheWordShowLeftToRightAndEcho)
{
    keypad.begin_read();
    EXPECT_TRUE(view.waiting);
    type({"1", "A", "2", "F"});
    EXPECT_EQ(keypad.keypadword, 0x1A2F);
    EXPECT_TRUE(keypad.keypadready);
    EXPECT_EQ(handedOn, std::vector<int>{0x1A2F});
    EXPECT_FALSE(view.waiting);
    // Position 3 is the leftmost.
    EXPECT_EQ(view.digits, (std::array<std::string, 4>{"F", "2", "A", "1"}));
    EXPECT_EQ(consoleView.shown[1], "->$1A2F");
}

TEST_F(KeypadRules, PressesWithNoReadPendingChangeNothing)
{
    keypad.keypad("7");
    EXPECT_EQ(view.digitUpdates, 0);
    EXPECT_EQ(keypad.keypadword, 0);
    // 3 is the position of the leftmost digit, where a word starts; the count goes down with each
    // digit, to 2 after the 9 in the next test.
    EXPECT_EQ(keypad.keypadcount, 3);
    EXPECT_EQ(consoleView.updates, 0);
}

TEST_F(KeypadRules, ASecondReadLeavesTheFirstWordsDigitsUntilTypedOver)
{
    keypad.begin_read();
    type({"1", "2", "3", "4"});
    keypad.begin_read();
    keypad.keypad("9");
    // Part way through: the new digit on the left, the old ones still shown.
    EXPECT_EQ(view.digits, (std::array<std::string, 4>{"4", "3", "2", "9"}));
    EXPECT_FALSE(keypad.keypadready);
    EXPECT_EQ(keypad.keypadcount, 2);
    type({"8", "7", "6"});
    EXPECT_EQ(keypad.keypadword, 0x9876);
    EXPECT_EQ(consoleView.shown[2], "->$9876");
    EXPECT_EQ(handedOn, (std::vector<int>{0x1234, 0x9876}));
}

TEST_F(KeypadRules, AReadEndedBeforeItsFourthDigitIgnoresLaterPresses)
{
    keypad.begin_read();
    type({"1"});
    // The one digit typed makes no word: nothing is handed on or echoed, though the 1 was shown
    // and stays the only digit update.
    keypad.end_read();
    EXPECT_FALSE(view.waiting);
    keypad.keypad("2"); // ignored again afterwards
    EXPECT_EQ(view.digitUpdates, 1);
    EXPECT_TRUE(handedOn.empty());
    EXPECT_EQ(consoleView.updates, 0);
}

// `number` is the column, plus 4 for down, plus 8 for the lower row: lower row, down, column 3
// gives 3 + 4 + 8 = 15. No key held gives 65535. Of several keys the highest column wins, and
// within a column the upper row, so 6 is read rather than 10.
struct HeldCase {
    const char* name;
    std::vector<std::tuple<int, int, SwitchPort::Position>> held; // row, column, position
    int number;
};

class HeldKeys : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldKeys, KeyNumberOfTheKeyHeld)
{
    RecordingConsole consoleView;
    OperConsole console(consoleView);
    RecordingKeypad view;
    Keypad keypad(view, console);
    for (const auto& [row, column, position] : GetParam().held)
        view.held[row][column] = position;
    EXPECT_EQ(keypad.get_keypad(), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Keypad, HeldKeys,
    ::testing::Values(HeldCase{"none", {}, 65535}, HeldCase{"upperUp0", {{0, 0, SwitchPort::up}}, 0},
                      HeldCase{"upperDown0", {{0, 0, SwitchPort::down}}, 4},
                      HeldCase{"upperUp3", {{0, 3, SwitchPort::up}}, 3},
                      HeldCase{"lowerUp1", {{1, 1, SwitchPort::up}}, 9},
                      HeldCase{"lowerDown3", {{1, 3, SwitchPort::down}}, 15},
                      HeldCase{"highestColumnWins", {{0, 1, SwitchPort::up}, {1, 3, SwitchPort::down}}, 15},
                      HeldCase{"upperRowFirstInAColumn", {{0, 2, SwitchPort::down}, {1, 2, SwitchPort::up}}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
