// The lamp panel as plain data, driven by the machine core's notices.

#include "canvas/lampPanelCanvas.h"

#include "core/coreRig.h"
#include "fixedMeasure.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Reads the lamps from the list itself, not from the bar's stored value, so it proves what is
// shown. Lamp 0 is the leftmost and stands for the highest bit, so the string reads like a binary
// number: 5 gives thirteen zeros, then 101.
std::string lampsOf(const RegisterBar& bar)
{
    std::string pattern;
    for (int i = 0; i < RegisterBar::bits; ++i)
        pattern += bar.list[bar.lamps.lampItem(i)].image == "lampOn0" ? '1' : '0';
    return pattern;
}

// The bar adds its items to the list and measures its texts while it is built, so both must be
// declared before it.
struct BarRig {
    FixedMeasure measure;
    DisplayList list{545, 330, "Black"};
    RegisterBar reg{list, measure, 11, 15, "REG-0", 0};
};

// The value goes in as a signed number; expected is the same value as its low 16 bits, unsigned.
struct SetBitsCase {
    int value;
    int expected;
    const char* readout;
};

class SetBits : public ::testing::TestWithParam<SetBitsCase> {};

TEST_P(SetBits, ShowsValueAndReadOut)
{
    BarRig rig;
    const SetBitsCase& c = GetParam();
    rig.reg.set_bits(c.value);
    EXPECT_EQ(rig.reg.get_bits(), c.expected);
    std::string expected;
    // Built from bit 15 down, to match the left-to-right order of the lamps.
    for (int i = 15; i >= 0; --i)
        expected += (c.expected >> i) & 1 ? '1' : '0';
    EXPECT_EQ(lampsOf(rig.reg), expected);
    EXPECT_EQ(rig.reg.readout(), c.readout);
}

// The read-out gives hex without leading zeros and the decimal as a signed 16-bit number, so 32768
// reads 8000 and -32768. Bits above the sixteenth are dropped: -65536 has sixteen zeros at its low
// end and shows 0.
INSTANTIATE_TEST_SUITE_P(Values, SetBits,
                         ::testing::Values(SetBitsCase{-1, 65535, "Hex:FFFF  Dec:-1"},
                                           SetBitsCase{32768, 32768, "Hex:8000  Dec:-32768"},
                                           SetBitsCase{32767, 32767, "Hex:7FFF  Dec:32767"},
                                           SetBitsCase{5, 5, "Hex:5  Dec:5"}, SetBitsCase{0, 0, "Hex:0  Dec:0"},
                                           SetBitsCase{-65536, 0, "Hex:0  Dec:0"},
                                           SetBitsCase{256, 256, "Hex:100  Dec:256"}));

TEST(RegisterBar, StartsDarkWithZeroReadOutAndNoBreakLamp)
{
    BarRig rig;
    // Before the first set_bits the read-out has four zeros; setting 0 afterwards gives the short
    // form Hex:0.
    EXPECT_EQ(rig.reg.readout(), "Hex:0000  Dec:0");
    EXPECT_EQ(rig.reg.get_bits(), 0);
    EXPECT_FALSE(rig.reg.breakLampShown());
    EXPECT_FALSE(rig.reg.readoutShown());
    rig.reg.show_break_lamp(true);
    EXPECT_TRUE(rig.reg.breakLampShown());
}

TEST(RegisterBar, DrawsLampsTicksNumbersAndBreakLampWhereTheyBelong)
{
    BarRig rig;
    const RegisterBar& bar = rig.reg;
    const DisplayList& list = rig.list;
    for (int i = 0; i < 16; ++i) {
        // Lamps are 16 pixels apart; 8 finds the middle of the slot and 4 is half a lamp. Lamp 0
        // starts at x = 15, lamp 15 at x = 255.
        EXPECT_EQ(list[bar.lamps.lampItem(i)].x, 11 + i * 16 + 8 - 4) << i;
        EXPECT_EQ(list[bar.lamps.lampItem(i)].y, 20) << i;
    }
    // The ticks stand on the borders, both ends included: five for four nibbles, three for two
    // bytes.
    ASSERT_EQ(bar.nibbles.size(), 5u);
    ASSERT_EQ(bar.bytes.size(), 3u);
    // A line keeps its extent as width and height, so a vertical tick has width 0 and a horizontal
    // line height 0.
    const auto lineOf = [&list](DisplayList::Index i) {
        const CanvasItem& l = list[i];
        return CanvasBox{l.x, l.y, l.w, l.h};
    };
    EXPECT_EQ(lineOf(bar.nibbles[1]), CanvasBox(11 + 64, 30, 0, 10));
    EXPECT_EQ(lineOf(bar.bytes[2]), CanvasBox(11 + 256, 25, 0, 15));
    EXPECT_EQ(list[bar.bytes[2]].colour, "grey40");
    ASSERT_EQ(bar.numbers.size(), 16u);
    const CanvasItem& nine = list[bar.numbers[9]];
    EXPECT_EQ(nine.text, "1") << "the second byte numbered 0..7 again";
    EXPECT_EQ(nine.x + nine.w / 2, 11 + 128 + 16 + 8);
    EXPECT_EQ(nine.y + nine.h / 2, 15 + 18);
    EXPECT_EQ(nine.colour, "grey40");
    const CanvasItem& lamp = list[bar.breaklamp];
    EXPECT_EQ(lamp.image, "lampOn1");
    EXPECT_EQ(lamp.x + lamp.w / 2, 11 + 8);
    EXPECT_EQ(lamp.y + lamp.h / 2, 15 + 20);
    // The break lamp shares the column of bit number 0, and a higher index is painted later.
    EXPECT_GT(bar.breaklamp, bar.numbers.back()) << "over the bit number 0";
    const CanvasItem& caption = list[bar.captionItems[1]];
    EXPECT_EQ(caption.text, "REG-0");
    EXPECT_EQ(caption.colour, "grey70");
    EXPECT_EQ(caption.x + caption.w / 2, 11 + 128);
    // The caption is 5 characters of 8 pixels, 40 in all. The left line fills what remains on its
    // side: (256 - 40) / 2 - 5 = 103.
    EXPECT_EQ(lineOf(bar.captionItems[0]), CanvasBox(16, 15, (256 - 40) / 2 - 5, 0));
    // This line is drawn from right to left, from x = 262 to 159, so its width is -103: the sign
    // of a line's extent is kept.
    EXPECT_EQ(lineOf(bar.captionItems[2]), CanvasBox(11 + 256 - 5, 15, 11 + 108 + 40 - (11 + 256 - 5), 0));
}

TEST(RegisterBar, DecHexSwapsBitNumbersAndNibbleTicksForTheReadOut)
{
    BarRig rig;
    RegisterBar& bar = rig.reg;
    bar.dechex_on();
    EXPECT_TRUE(bar.readoutShown());
    EXPECT_FALSE(rig.list[bar.numbers[0]].visible);
    EXPECT_FALSE(rig.list[bar.nibbles[0]].visible);
    // The byte ticks stay, unlike the nibble ticks and the bit numbers, which make room for the
    // read-out.
    EXPECT_TRUE(rig.list[bar.bytes[0]].visible);
    bar.set_bits(-2);
    EXPECT_EQ(rig.list[bar.nonbin].text, "Hex:FFFE  Dec:-2");
    const CanvasItem& readout = rig.list[bar.nonbin];
    EXPECT_EQ(readout.x + readout.w / 2, 11 + 160) << "centred under the bar";
    bar.dechex_off();
    EXPECT_FALSE(bar.readoutShown());
    EXPECT_TRUE(rig.list[bar.numbers[15]].visible);
    EXPECT_TRUE(rig.list[bar.nibbles[4]].visible);
}

// The canvas is the machine's observer for the length of a test. Members are destroyed in reverse
// order, the canvas before the machine, so the destructor takes the observer away first; otherwise
// the machine would be left pointing at a canvas that is gone.
class LampPanelCanvasTest : public ::testing::Test {
protected:
    LampPanelCanvasTest() { machine.setObserver(&canvas); }
    ~LampPanelCanvasTest() override { machine.setObserver(nullptr); }

    std::set<DisplayList::Index> changedBy(const std::function<void()>& change)
    {
        // What is still pending from the set-up is brought into the list and drained, so the
        // result holds the effect of this change alone. The second refresh brings the new state
        // into the list before the marks are read.
        canvas.refresh();
        canvas.list.takeChanges();
        change();
        canvas.refresh();
        const std::vector<DisplayList::Index>& items = canvas.list.changes().items;
        return {items.begin(), items.end()};
    }
    // Lamps are numbered from the left, so lamp 15 is bit 0.
    std::set<DisplayList::Index> lamps(const RegisterBar& bar, std::initializer_list<int> which)
    {
        std::set<DisplayList::Index> out;
        for (int i : which)
            out.insert(bar.lamps.lampItem(i));
        return out;
    }

    FakeHost host;
    FixedMeasure measure;
    Machine machine{host, std::filesystem::temp_directory_path()};
    LampPanelCanvas canvas{machine, measure, 0};
};

TEST_F(LampPanelCanvasTest, BarsStandInTwoColumnsWithTheCounterAndInstructionLast)
{
    ASSERT_EQ(canvas.lampBars.size(), 18u);
    // Even registers stand in the left column and odd ones in the right, with 35 pixels between
    // rows. REG-F ends up at y = 260, and the program counter follows one row further down, at
    // 295.
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(canvas.lampBars[static_cast<std::size_t>(n)], &canvas.reg(n));
        EXPECT_EQ(canvas.reg(n).x, n % 2 ? 278 : 11) << n;
        EXPECT_EQ(canvas.reg(n).y, 15 + 35 * (n / 2)) << n;
        EXPECT_EQ(canvas.reg(n).label, std::string("REG-") + "0123456789ABCDEF"[n]);
    }
    EXPECT_EQ(canvas.pc->label, "PROGRAM COUNTER");
    EXPECT_EQ(canvas.pc->y, 295);
    EXPECT_EQ(canvas.ir->x, 278);
    EXPECT_EQ(canvas.list.background(), "Black");
}

// A register write changes that register's lamps that differ, and nothing else.
TEST_F(LampPanelCanvasTest, EachChangeMarksItsOwnLampsOnly)
{
    machine.setRegister(2, 0x00FF);
    machine.storeWord(4, 0xB105);
    // The cases run in order on one machine, and each starts from what the last one left: the
    // repeated value needs the write before it. From 00FF to 01FE bits 8 and 0 differ, which are
    // lamps 7 and 15.
    const struct {
        const char* name;
        std::function<void()> change;
        std::set<DisplayList::Index> marked;
    } cases[] = {
        {"a register write", [&] { machine.setRegister(2, 0x01FE); }, lamps(canvas.reg(2), {7, 15})},
        {"the same value again", [&] { machine.setRegister(2, 0x01FE); }, {}},
        {"a store", [&] { machine.storeWord(5, 0x1234); }, {}},
        {"a message", [&] { machine.prompt("hello"); }, {}},
        {"a PC move", [&] { machine.movePc(4); }, [&] {
             // The counter goes from 0 to 4, which lights bit 2, lamp 13. The instruction bar
             // takes the word stored there, B105, from all dark: bits 15, 13, 12, 8, 2 and 0 are
             // lamps 0, 2, 3, 7, 13 and 15.
             std::set<DisplayList::Index> both = lamps(*canvas.pc, {13});
             const std::set<DisplayList::Index> ir = lamps(*canvas.ir, {0, 2, 3, 7, 13, 15});
             both.insert(ir.begin(), ir.end());
             return both;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(changedBy(c.change), c.marked) << c.name;
}

TEST_F(LampPanelCanvasTest, TheBreakLampFollowsTheMachine)
{
    FakeSwitches switches;
    machine.setSwitches(&switches);
    // The switches select register 1 and hold the value 5, so the later write of 5 to that
    // register is the one that meets the break.
    switches.selected = 1;
    switches.data = 5;
    machine.set_break();
    const std::set<DisplayList::Index> marked = changedBy([&] { machine.setRegister(1, 5); });
    EXPECT_TRUE(canvas.reg(1).breakLampShown());
    EXPECT_TRUE(marked.contains(canvas.reg(1).breaklamp));
    // The switches are local to this test and the machine outlives them, so they are detached
    // before they go.
    machine.setSwitches(nullptr);
}

} // namespace
