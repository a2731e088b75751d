/*
 * Tries the console and keypad canvases on a bare window, with no simulator or machine behind
 * them. Pointer events sent to the keypad canvas work its switches, whose bound action passes a
 * label to the keypad. During a read, four such digits make one word, which goes to a callback and
 * is echoed as a console line. Other tests write to the console directly and look at the text and
 * geometry the canvas then holds, and the tab rules are tried on plain strings with no window.
 */
#include "pointer.h"

#include "desktopDevices/operWindow.h"
#include "devices/keypad.h"
#include "devices/operConsole.h"
#include "switches/actionTable.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The OPER window's contents on a plain window, with the keypad rules behind its switches.
class OperWindowTest : public ::testing::Test {
protected:
    OperWindowTest()
    {
        window.setFixedSize(680, 180);
        actions.bind("keypad", [this](const std::string& label) { keypad.keypad(label); });
        window.show();
    }

    // Where to press for a digit: its switch's up or down zone on the keypad panel.
    QPoint digitAt(int digit) const
    {
        // Each switch carries two digits four apart, the lower one in its up zone. 0xA gives row
        // 1, column 2, up; 0xF gives row 1, column 3, down.
        const int row = digit / 8;
        const int column = digit % 4;
        const bool up = digit % 8 < 4;
        const key& k = *oper.keys.operkeygroups[row]->bank[column];
        return {k.x + 10, up ? k.y + 12 : k.y + 37};
    }

    // The order of these members matters: each is built from ones declared above it, and they are
    // destroyed in reverse, so nothing outlives what it was handed.
    QWidget window;
    ActionTable actions;
    const PanelImages images = PanelImages::blank(); // the keys keep a reference
    OperWindow oper{&window, images, PanelStyle{}, actions};
    OperConsole console{oper};
    Keypad keypad{oper, console};
};

TEST_F(OperWindowTest, CanvasesLieWhereTheConsoleWantsThem)
{
    EXPECT_EQ(oper.operView->geometry(), QRect(0, 0, 530, 175));
    // The panel starts at 520, so it overlaps the last 10 pixels of the console canvas, and it
    // ends at 673, inside the 680 wide window.
    EXPECT_EQ(oper.operPanel->geometry(), QRect(520, 0, 153, 175));
    EXPECT_EQ(oper.consoleCanvas.list.background(), "midnightblue");
    EXPECT_EQ(oper.keypadCanvas.list.background(), "grey83");
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(QPointF(oper.consoleCanvas.list[oper.consoleCanvas.operlines[i].box].x,
                          oper.consoleCanvas.list[oper.consoleCanvas.operlines[i].box].y),
                  QPointF(5, 18 * i + 6))
            << "line " << i;
    // Digit 0 is the rightmost, at 102, and digit 3 the leftmost, at 33.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QPointF(oper.keypadCanvas.list[oper.keypadCanvas.digits[i].box].x,
                          oper.keypadCanvas.list[oper.keypadCanvas.digits[i].box].y),
                  QPointF(102 - 23 * i, 135))
            << "digit " << i;
    EXPECT_EQ(oper.keys.operKeys0->bank[0]->x, 30);
    EXPECT_EQ(oper.keys.operKeys0->bank[3]->x, 30 + 3 * 23);
    EXPECT_EQ(oper.keys.operKeys0->bank[0]->y, 25);
    EXPECT_EQ(oper.keys.operKeys1->bank[0]->y, 80);
    EXPECT_EQ(oper.keys.operKeys0->label, "KEYPAD");
    EXPECT_TRUE(oper.keys.operKeys1->label.empty());
}

TEST_F(OperWindowTest, LinesShowWithTabStopsAndAreCutAtTheirWidth)
{
    console.oper_write(0x41, false);
    EXPECT_EQ(oper.consoleCanvas.lineText(1), "$0041   65      A");
    for (int i = 0; i < 80; ++i)
        console.oper_write_ascii('W');
    // The stored text has tabs, not spaces: $0041, tab, 65, tab, A is 10 characters, though it
    // shows as 17 columns.
    EXPECT_EQ(console.line(1).size(), 10u + 80u); // the console keeps the whole text
    const DisplayList& list = oper.consoleCanvas.list;
    const CanvasItem& box = list[oper.consoleCanvas.operlines[1].box];
    // The label is clipped to its line's box, about 63 characters wide, so the 97 columns written
    // here are cut only on display.
    EXPECT_EQ(list[oper.consoleCanvas.operlines[1].label].clip, CanvasBox(box.x, box.y, box.w, box.h));
    const QFontMetrics metrics(courier(12 - 2));
    EXPECT_NEAR(box.w, 63 * metrics.horizontalAdvance(QLatin1Char('0')), 2);
}

TEST_F(OperWindowTest, ALineHeldInUtf8ShowsItsCharacters)
{
    console.oper_write(0xE9, false);
    console.oper_write(0x7FFF, false);
    EXPECT_EQ(oper.consoleCanvas.lineText(1), (QStringLiteral("$00E9   233     ") + QChar(char16_t(0xE9))).toStdString());
    EXPECT_EQ(oper.consoleCanvas.lineText(2), (QStringLiteral("$7FFF   32767   ") + QChar(char16_t(0x7FFF))).toStdString());
}

TEST_F(OperWindowTest, KeypadReadTakesRealPressesAndLightsItsCueMeanwhile)
{
    std::optional<int> handedOn;
    keypad.wordTyped = [&](int word) { handedOn = word; };
    keypad.begin_read();
    EXPECT_TRUE(oper.waitingShown());
    // The first digit typed is the top one: 1 ends in digit 3 and F in digit 0.
    for (const int digit : {0x1, 0xA, 0x2, 0xF})
        flick(oper.operPanel, digitAt(digit));
    EXPECT_EQ(handedOn, 0x1A2F);
    EXPECT_FALSE(oper.waitingShown());
    EXPECT_EQ(keypad.keypadword, 0x1A2F);
    EXPECT_EQ(oper.keypadCanvas.digit(3), "1");
    EXPECT_EQ(oper.keypadCanvas.digit(2), "A");
    EXPECT_EQ(oper.keypadCanvas.digit(1), "2");
    EXPECT_EQ(oper.keypadCanvas.digit(0), "F");
    EXPECT_EQ(console.line(1), "->$1A2F");
    // Every switch is back in the middle.
    EXPECT_EQ(keypad.get_keypad(), Keypad::noKey);
}

TEST_F(OperWindowTest, AKeyCountsAsHeldFromItsPressToItsRelease)
{
    const QPoint f = digitAt(0xF);
    pressAt(oper.operPanel, f);
    EXPECT_EQ(keypad.get_keypad(), 15);
    const QPoint one = digitAt(0x1);
    pressAt(oper.operPanel, one);
    EXPECT_EQ(keypad.get_keypad(), 15); // the higher column wins
    // Letting go of F must uncover the 1 still held below it, so each switch keeps its own
    // position until its own release.
    releaseAt(oper.operPanel, f);
    EXPECT_EQ(keypad.get_keypad(), 1);
    releaseAt(oper.operPanel, one);
    EXPECT_EQ(keypad.get_keypad(), Keypad::noKey);
    // No read was pending: the digits went nowhere.
    EXPECT_TRUE(oper.keypadCanvas.digit(0).empty());
}

TEST_F(OperWindowTest, EverySwitchTypesItsOwnDigit)
{
    for (int digit = 0; digit < 16; ++digit) {
        // A read ends with its fourth digit, so every round needs a new one.
        keypad.begin_read();
        for (int i = 0; i < 4; ++i)
            flick(oper.operPanel, digitAt(digit));
        EXPECT_TRUE(keypad.keypadready);
        // Four equal digits give a multiple of 0x1111, such as 0xAAAA for 0xA, so a switch typing
        // another's digit shows up at once.
        EXPECT_EQ(keypad.keypadword, digit * 0x1111) << "digit " << digit;
    }
}

// A console line as the window shows it.
struct DisplayCase {
    const char* name;
    QString text;
    QString shown;
};

class DisplayTexts : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTexts, TabsStopEveryEightColumns)
{
    EXPECT_EQ(OperWindow::displayText(GetParam().text), GetParam().shown);
}

// A tab always moves on by at least one column: after exactly eight characters it adds eight
// spaces, putting x at column 16. Other control characters, NUL and 127 included, each become one
// space, so the columns after them stay aligned.
INSTANTIATE_TEST_SUITE_P(
    Console, DisplayTexts,
    ::testing::Values(
        DisplayCase{"wordLine", QStringLiteral("$0041\t65\tA"), QStringLiteral("$0041   65      A")},
        DisplayCase{"tabAtAStop", QStringLiteral("12345678\tx"), QStringLiteral("12345678        x")},
        DisplayCase{"tabFirst", QStringLiteral("\tx"), QStringLiteral("        x")},
        DisplayCase{"negative", QStringLiteral("$FFFF\t-1"), QStringLiteral("$FFFF   -1")},
        DisplayCase{"controlCharacters", QStringLiteral("a") + QChar(char16_t(0)) + "b" + QChar(char16_t(7)) +
                                             QChar(char16_t(127)),
                    QStringLiteral("a b  ")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
