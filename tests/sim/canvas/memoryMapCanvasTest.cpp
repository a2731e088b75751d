// The memory map as plain data, driven by the machine core's notices.

#include "canvas/memoryMapCanvas.h"

#include "core/coreRig.h"
#include "fixedMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

// The map listens to the machine throughout a test. It is declared last and so destroyed first,
// which is why the destructor detaches it while both still exist.
class MemoryMapCanvasTest : public ::testing::Test {
protected:
    MemoryMapCanvasTest() { machine.setObserver(&canvas); }
    ~MemoryMapCanvasTest() override { machine.setObserver(nullptr); }

    // What the list marks after a change and its refresh.
    std::set<DisplayList::Index> changedBy(const std::function<void()>& change)
    {
        // Refreshed and drained first, so that marks left by the set-up or by an earlier case are
        // not counted as this change's.
        canvas.refresh();
        canvas.list.takeChanges();
        change();
        canvas.refresh();
        const std::vector<DisplayList::Index>& items = canvas.list.changes().items;
        return {items.begin(), items.end()};
    }
    const CanvasItem& item(DisplayList::Index i) const { return canvas.list[i]; }
    // The cells are indexed by address, so the vector's order is the memory's order.
    const ramLocation& cell(int address) const { return *canvas.memory[static_cast<std::size_t>(address)]; }

    FakeHost host;
    FixedMeasure measure;
    Machine machine{host, std::filesystem::temp_directory_path()};
    MemoryMapCanvas canvas{machine, measure, 0};
};

TEST_F(MemoryMapCanvasTest, CellsHeadersAndTheLineStandOnTheirGrid)
{
    EXPECT_EQ(canvas.list.width(), 670);
    EXPECT_EQ(canvas.list.height(), 420);
    EXPECT_EQ(canvas.list.background(), "Black");
    // The low hex digit of an address picks the column, 40 pixels apart, and the high digit the
    // row, 22 apart. 1F is column 15, row 1: x = 35 + 600 = 635 and y = 39 + 22 = 61.
    const struct {
        int address, x, y;
    } cells[] = {{0, 35, 39}, {0x1F, 635, 61}, {0xFF, 635, 369}};
    for (const auto& c : cells) {
        EXPECT_EQ(cell(c.address).x, c.x);
        EXPECT_EQ(cell(c.address).y, c.y);
        EXPECT_EQ(item(cell(c.address).text).x, c.x);
        EXPECT_EQ(item(cell(c.address).text).y, c.y);
        EXPECT_EQ(item(cell(c.address).text).points, 10);
        EXPECT_FALSE(cell(c.address).textShown());
        const CanvasItem& underline = item(cell(c.address).underline);
        EXPECT_EQ(underline.kind, CanvasItem::Kind::Outline);
        // A word of four characters is 32 x 13 pixels. The frame starts two pixels left of it and
        // one above, and is there from the start, hidden until the counter arrives.
        EXPECT_EQ(CanvasBox(underline.x, underline.y, underline.w, underline.h), CanvasBox(c.x - 2, c.y - 1, 34, 14));
        EXPECT_FALSE(underline.visible);
    }
    ASSERT_EQ(canvas.columnHeaders.size(), 16u);
    ASSERT_EQ(canvas.rowHeaders.size(), 16u);
    const CanvasItem& column = item(canvas.columnHeaders[10].box);
    EXPECT_EQ(canvas.columnHeaders[10].text, "A");
    // Three characters of 8 pixels and one pixel of padding on each side make 26; the 13-pixel
    // line makes 15 in the same way.
    EXPECT_EQ(CanvasBox(column.x, column.y, column.w, column.h), CanvasBox(434, 15, 26, 15)) << "3 digits and padding";
    EXPECT_EQ(column.colour, "darkgreen");
    const CanvasItem& label = item(canvas.columnHeaders[10].label);
    EXPECT_EQ(label.text, "A");
    EXPECT_EQ(label.colour, "Black");
    // The box is 26 wide and the letter 8, which leaves (26 - 8) / 2 = 9 on each side.
    EXPECT_EQ(label.x, 434 + 9) << "centred in its box";
    EXPECT_EQ(label.y, 16);
    const CanvasItem& row = item(canvas.rowHeaders[15].box);
    EXPECT_EQ(CanvasBox(row.x, row.y, row.w, row.h), CanvasBox(5, 367, 18, 15));

    const CanvasItem& line = item(canvas.message.background);
    EXPECT_EQ(CanvasBox(line.x, line.y, line.w, line.h), CanvasBox(25, 390, 8 * 76, 13));
    // The label is clipped to its background, so a long message cannot run on over the rest of the
    // map.
    EXPECT_EQ(item(canvas.message.label).clip, CanvasBox(25, 390, 8 * 76, 13));
    EXPECT_EQ(canvas.message.text(), "");
    EXPECT_EQ(canvas.message.colour(), "limegreen");
}

TEST_F(MemoryMapCanvasTest, InFrontOfTheCellsTheDeckThenTheHeadersAndTheLine)
{
    machine.movePc(0xA3);
    canvas.tapedeck.show();
    canvas.refresh();
    // Cell A3 stands at x = 155, y = 259, inside the deck's box, and the counter has lit its
    // underline. It is a cell that the deck must be painted over.
    const DisplayList::Index coveredCell = cell(0xA3).underline;
    std::vector<DisplayList::Index> deck;
    // Indexes are collected in list order, which is the order of painting, so front and back are
    // the lowest and the topmost reel.
    for (DisplayList::Index i = 0; i < canvas.list.items().size(); ++i)
        if (item(i).image.starts_with("tapedeck"))
            deck.push_back(i);
    ASSERT_EQ(deck.size(), 4u);
    // A lower index lies further back. The whole order is checked by comparing indexes: cell,
    // deck, headers, message line.
    EXPECT_LT(coveredCell, deck.front());
    EXPECT_LT(deck.back(), canvas.rowHeaders[0].box);
    EXPECT_LT(deck.back(), canvas.message.background);
    EXPECT_LT(canvas.message.background, canvas.message.label);
}

// Each notice marks what it changes on the map and nothing else.
TEST_F(MemoryMapCanvasTest, EachChangeMarksItsOwnItemsOnly)
{
    // Gives the later cases something to change: a word to mark and to clear, a counter to move
    // away from 3, and a message to replace.
    machine.storeWord(0x12, 0x1201);
    machine.movePc(3);
    machine.prompt("before");
    const DisplayList::Index line = canvas.message.label;
    // The cases share one machine and build on each other. The closing memory reset must therefore
    // mark what the earlier ones left: the words at 12 and 40, the watches at 12 and 50, the
    // underline at 4 and the message line. Adding, dropping or moving a case changes what the
    // reset has to list. A break mark is a colour of the word's text, while a watch is an item of
    // its own, so each marks a different index.
    const struct {
        const char* name;
        std::function<void()> change;
        std::set<DisplayList::Index> marked;
    } cases[] = {
        {"a store", [&] { machine.storeWord(0x40, 0xB105); }, {cell(0x40).text}},
        {"the same word again", [&] { machine.storeWord(0x40, 0xB105); }, {}},
        {"a mark", [&] { machine.setBreakMark(0x12, true); }, {cell(0x12).text}},
        {"a watch", [&] { machine.setWatchMark(0x12, true); }, {cell(0x12).watch}},
        {"a watch on an empty cell", [&] { machine.setWatchMark(0x50, true); }, {cell(0x50).watch}},
        {"a message", [&] { machine.prompt("after"); }, {line}},
        {"a message colour", [&] { machine.setMessageColour("pink"); }, {line}},
        {"a register write", [&] { machine.setRegister(4, 77); }, {}},
        {"a PC move", [&] { machine.movePc(4); }, {cell(3).underline, cell(4).underline, line}},
        {"a memory reset", [&] { machine.clr_memory(); },
         {cell(0x12).text, cell(0x12).watch, cell(0x50).watch, cell(0x40).text, cell(4).underline, line}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(changedBy(c.change), c.marked) << c.name;
}

TEST_F(MemoryMapCanvasTest, CellsShowTheirWordMarkAndOffer)
{
    // A zero that was stored must be told apart from a cell that was never written: both hold
    // 0000, but the stored one is shown.
    machine.storeWord(3, 0x0000);
    machine.storeWord(4, 0xB105);
    machine.setBreakMark(4, true);
    canvas.refresh();
    EXPECT_TRUE(cell(3).textShown()) << "a stored zero shows";
    EXPECT_EQ(item(cell(4).text).text, "B105");
    EXPECT_EQ(cell(4).data, "B105");
    EXPECT_EQ(item(cell(4).text).w, 32) << "measured";
    EXPECT_EQ(cell(4).textColour(), "pink");
    // An offer outranks the break mark's colour without erasing it. Once the offer is withdrawn,
    // the pink comes back.
    canvas.offerCell(4);
    canvas.refresh();
    EXPECT_EQ(cell(4).textColour(), "yellow");
    canvas.offerCell(std::nullopt);
    canvas.refresh();
    EXPECT_EQ(cell(4).textColour(), "pink");

    // Moving the counter also replaces the message with a description of the instruction at that
    // address; B105 loads register 1 with 5.
    machine.movePc(4);
    canvas.refresh();
    EXPECT_TRUE(cell(4).underlineShown());
    EXPECT_EQ(canvas.message.text(), "Load REG-1 with 5");

    // A reset blanks the word, drops the break mark's colour and removes the underline from the
    // whole map, also from the cell the counter was on.
    machine.clr_memory();
    canvas.refresh();
    EXPECT_FALSE(cell(4).textShown());
    EXPECT_EQ(cell(4).data, "0000");
    EXPECT_EQ(cell(4).textColour(), "limegreen");
    for (const auto& c : canvas.memory)
        EXPECT_FALSE(c->underlineShown());
}

TEST_F(MemoryMapCanvasTest, AWatchIsAnOutlineOfItsOwnAroundTheUnderline)
{
    machine.storeWord(0x12, 0xA140);
    machine.setBreakMark(0x12, true);
    machine.setWatchMark(0x12, true);
    machine.movePc(0x12);
    canvas.refresh();
    const ramLocation& watched = cell(0x12);
    const CanvasItem& outline = item(watched.watch);
    EXPECT_TRUE(watched.watchShown());
    EXPECT_EQ(outline.kind, CanvasItem::Kind::Outline);
    EXPECT_EQ(outline.colour, "orange");
    // The watch outline is two pixels outside the underline's 34 x 14 frame on each side, so both
    // can be seen at once.
    EXPECT_EQ(CanvasBox(outline.x, outline.y, outline.w, outline.h), CanvasBox(watched.x - 4, watched.y - 3, 38, 18));
    EXPECT_TRUE(watched.underlineShown()) << "the PC underline still shows inside it";
    EXPECT_EQ(watched.textColour(), "pink") << "and so does the break mark";
    // With its pen the outline reaches from x - 5 to x + 35, exactly the 40 pixels between
    // columns. Neighbours left and right therefore touch without overlapping, and a wider outline
    // would fail here. Between rows two of the 22 pixels are left free.
    for (const int neighbour : {0x11, 0x13, 0x02, 0x22})
        EXPECT_FALSE(outline.reach().intersects(item(cell(neighbour).watch).reach())) << neighbour;

    // Taking the watch away must leave the break mark as it was: the two are independent.
    machine.setWatchMark(0x12, false);
    canvas.refresh();
    EXPECT_FALSE(watched.watchShown());
    EXPECT_EQ(watched.textColour(), "pink");
}

TEST_F(MemoryMapCanvasTest, ALongMessageIsCutAtTheLinesEnd)
{
    machine.prompt(std::string(100, 'x'));
    canvas.refresh();
    const CanvasItem& text = item(canvas.message.label);
    // The item keeps its full measured width, 100 characters of 8 pixels. The cut comes from the
    // clip, which ends its reach at x = 633.
    EXPECT_EQ(text.w, 800);
    EXPECT_EQ(text.reach().x + text.reach().w, 25 + 8 * 76);
}

TEST(RamLocation, ClearedCellShowsNothingWhileStoredZeroShows)
{
    DisplayList list(670, 420, "Black");
    const FixedMeasure measure;
    // A cell on its own, without machine or map: it adds its items to the list it is given and
    // changes them through that list.
    ramLocation cell(list, 35, 39, 10);
    EXPECT_FALSE(cell.textShown());
    EXPECT_FALSE(cell.underlineShown());
    cell.set_data("0000", measure);
    EXPECT_TRUE(cell.textShown());
    EXPECT_EQ(list[cell.text].text, "0000");
    cell.set_data("12AB", measure);
    EXPECT_EQ(list[cell.text].text, "12AB");
    // Clearing sets the same 0000 that set_data was given above, but hides the text, so the data
    // string alone does not tell whether a cell is empty.
    cell.clr_data(measure);
    EXPECT_FALSE(cell.textShown());
    EXPECT_EQ(cell.data, "0000");

    EXPECT_EQ(cell.textColour(), "limegreen");
    cell.setTextColour("pink");
    EXPECT_EQ(list[cell.text].colour, "pink");

    cell.set_underline();
    EXPECT_TRUE(cell.underlineShown());
    const CanvasItem& underline = list[cell.underline];
    EXPECT_EQ(CanvasBox(underline.x, underline.y, underline.w, underline.h), CanvasBox(33, 38, 34, 14));
    EXPECT_EQ(underline.reach(), CanvasBox(32, 37, 36, 16)) << "(x-2, y-1) to (x+32, y+13) and a pixel round it";
    cell.clear_underline();
    EXPECT_FALSE(cell.underlineShown());
}

// ---- the tape deck ----------------------------------------------------------------------

TEST_F(MemoryMapCanvasTest, FramesFollowTheLowestSetBitAboveBitZero)
{
    // The frame is 15 less the number of the lowest set bit, with bit 0 left out. 0x0100 has bit
    // 8, which gives 7, and 0x0C00 has bits 10 and 11, which gives 15 - 10 = 5. 0x0003 skips bit 0
    // and finds bit 1, frame 14. With nothing set above bit 0, as in 0 and 1, the frame is 0.
    const struct {
        int pos, frame;
    } cases[] = {{0, 0},       {0x8000, 0},  {0x4000, 1},  {0x0100, 7}, {0x0C00, 5},
                 {0x0002, 14}, {0x0003, 14}, {0x0006, 14}, {0xFFFF, 14}, {0x0001, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TapeDeck::frameFor(c.pos), c.frame) << std::hex << c.pos;
}

TEST_F(MemoryMapCanvasTest, TheDeckShowsWithItsFirstMoveAndEachReelByItsCentre)
{
    TapeDeck& deck = canvas.tapedeck;
    EXPECT_FALSE(deck.isShown());
    EXPECT_EQ(TapeDeck::box(), CanvasBox(30, 230, 640, 180));
    for (const CanvasItem& i : canvas.list.items()) {
        if (i.image.starts_with("tape") || i.image.starts_with("lamp")) {
            EXPECT_FALSE(i.visible) << i.image;
        }
    }
    // The point lies inside the deck's box, but a hidden deck covers nothing.
    EXPECT_FALSE(deck.covers(100, 300));

    // The first move brings the whole deck into view, so all its items are marked, not just the
    // reel that turned.
    const std::set<DisplayList::Index> marked = changedBy([&] { deck.move_tape(2, 0x0100); });
    EXPECT_TRUE(deck.isShown());
    EXPECT_TRUE(deck.covers(100, 300));
    // The box begins at y = 230, so a point one pixel higher is outside even while the deck shows.
    EXPECT_FALSE(deck.covers(100, 229));
    EXPECT_EQ(marked.size(), 1u + 2u + 4u + 8u) << "its panel, heads, reels and lamps";
    // Position 0x0100 has bit 8 set, and 15 - 8 gives frame 7. The first argument, 2, turned the
    // reel with index 1.
    EXPECT_EQ(deck.reelFrame(1), 7);
    std::vector<const CanvasItem*> reels;
    for (const CanvasItem& i : canvas.list.items())
        if (i.image.starts_with("tapedeck"))
            reels.push_back(&i);
    ASSERT_EQ(reels.size(), 4u);
    EXPECT_EQ(reels[1]->image, "tapedeck7");
    // The reel is 121 pixels wide, so half of it is 60.5 and its corner falls between pixels. The
    // position is kept as it is, not rounded.
    EXPECT_EQ(reels[1]->x, 30 + 235 - 60.5);
    EXPECT_EQ(reels[1]->y, 230 + 70 - 60.5);
    EXPECT_EQ(reels[0]->image, "tapedeck0");

    // The deck is already showing, so now the difference alone is marked: 0xA is 1010, two of the
    // four lamps.
    EXPECT_EQ(changedBy([&] { deck.move_tape(4, 0x000A); }).size(), 2u) << "two lamps light";
    EXPECT_EQ(deck.lamps0->get_bits(), 0xA);
    // Lamp 0 stands for the highest of the four digits: in 1010 it is lit and lamp 1 beside it is
    // dark.
    const CanvasItem& lamp = item(deck.lamps0->lampItem(0));
    EXPECT_EQ(lamp.image, "lampOn1");
    EXPECT_EQ(lamp.x, 30 + 142 + 4 - 4);
    EXPECT_EQ(lamp.y, 230 + 145);
    EXPECT_EQ(item(deck.lamps0->lampItem(1)).image, "lampOff1");

    machine.clr_memory(); // the host hides the deck: here, by hand
    deck.hide();
    EXPECT_FALSE(deck.covers(100, 300));
    EXPECT_EQ(deck.reelFrame(1), 7) << "it keeps its picture while hidden";
}

TEST_F(MemoryMapCanvasTest, HeadLampsShowTheTopDigitsOfALongValue)
{
    // Four lamps show the first four binary digits of the value, counted from its highest set bit.
    // 16 is 10000 and shows 1000, which is 8; 20 is 10100 and shows 1010, which is 10. A value of
    // four digits or fewer is shown as it is, so 5 stays 5, and -1 lights all the lamps.
    const struct {
        int pos, lamps;
    } heads[] = {{0x000F, 15}, {16, 8}, {0x8000, 8}, {20, 10}, {0xFFFF, 15}, {5, 5}, {-1, 15}};
    for (const auto& h : heads) {
        // In this test 4 drives the first group of lamps and 9 the second, and both must shorten a
        // value alike. The values follow one another on the same deck, so each must fully replace
        // the pattern before it.
        canvas.tapedeck.move_tape(4, h.pos);
        EXPECT_EQ(canvas.tapedeck.lamps0->get_bits(), h.lamps) << h.pos;
        canvas.tapedeck.move_tape(9, h.pos);
        EXPECT_EQ(canvas.tapedeck.lamps1->get_bits(), h.lamps) << h.pos;
    }
}

} // namespace
