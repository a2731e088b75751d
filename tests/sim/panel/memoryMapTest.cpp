/*
 * Sends pointer and key events to the memory map window of a complete simulator and checks the
 * results where they show: the machine's cell, the cell as drawn, the message line and the
 * scripted dialogs. The left button toggles a break mark, the other buttons offer to replace a
 * stored word with the one on the data keys, and F9 toggles a watch on the address set on the
 * ADDRESS row. A cell must hold a nonzero word before it takes a mark or a replacement, so the
 * tests store one first. The last tests turn to the tape deck, which is drawn over the lower rows
 * and takes presses there while it is shown.
 */
#include "simulatorRig.h"


#include <gtest/gtest.h>

namespace {

class MemoryMapTest : public ::testing::Test {
protected:
    SimulatorRig rig;
    // Bound to objects inside rig, so rig must stay declared above these references: members are
    // initialised in declaration order.
    MachineView& m = rig.view();
    Machine& core = rig.machine();
    MemoryMap& map = *rig.sim->memoryMap;

    // The address of a cell the map draws.
    static int at(const ramLocation& cell) { return (cell.y - 39) / 22 * 16 + (cell.x - 35) / 40; }
    // Expected texts come from the machine's own decoder, so the tests check which word is
    // described and not how the description is worded.
    std::string hint(Word word) { return core.show_hint(word); }
    const CanvasItem& item(DisplayList::Index i) const { return m.memoryMap.list[i]; }

    // F9 typed in the memory map window with `address` on the ADDRESS row.
    void watchKey(int address)
    {
        // The address must be on the keys before F9 arrives, because the key event itself carries
        // none.
        rig.panel().addresskeys->set_keys(address);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_F9, Qt::NoModifier);
            QCoreApplication::sendEvent(rig.sim->memoryView, &event);
        }
    }

    // Canvas pixel inside a cell's pointer zone.
    static QPoint inside(const ramLocation& cell) { return {cell.x + 15, cell.y + 6}; }
    // Goes to the canvas and not to the cell, so a shown tape deck over that point takes the press
    // instead.
    void pressCell(const ramLocation& cell, Qt::MouseButton button = Qt::LeftButton)
    {
        rig.press(rig.sim->memoryView, inside(cell).x(), inside(cell).y(), button);
    }
    void releaseCell(const ramLocation& cell)
    {
        rig.release(rig.sim->memoryView, inside(cell).x(), inside(cell).y());
    }
};

TEST_F(MemoryMapTest, CellsAndHeadersStandOnTheirGrid)
{
    EXPECT_EQ(QPoint(m.memory[0]->x, m.memory[0]->y), QPoint(35, 39));
    // Columns are 40 pixels apart and rows 22, so cell FF stands at 35 + 15 * 40 = 635 and 39 + 15
    // * 22 = 369. The helper at() inverts this and must change with the grid.
    EXPECT_EQ(QPoint(m.memory[0xFF]->x, m.memory[0xFF]->y), QPoint(635, 369));
    const MemoryMapCanvas& canvas = m.memoryMap;
    ASSERT_EQ(canvas.columnHeaders.size(), 16u);
    ASSERT_EQ(canvas.rowHeaders.size(), 16u);
    EXPECT_EQ(item(canvas.columnHeaders[10].label).text, "A");
    // A column box starts one pixel left of its cells: 35 + 10 * 40 - 1 = 434.
    EXPECT_EQ(QPointF(item(canvas.columnHeaders[10].box).x, item(canvas.columnHeaders[10].box).y), QPointF(434, 15));
    EXPECT_EQ(item(canvas.rowHeaders[15].label).text, "F");
    // A row box starts two pixels above its cells: 369 - 2 = 367.
    EXPECT_EQ(QPointF(item(canvas.rowHeaders[15].box).x, item(canvas.rowHeaders[15].box).y), QPointF(5, 367));
}

TEST_F(MemoryMapTest, TheFirstButtonSetsAndClearsAMark)
{
    ramLocation& cell = *m.memory[0xFF]; // the last cell behaves like every other
    core.storeWord(at(cell), 0x1201);
    // The PC stands at 0. A word there that differs from the cell's own tells the restored line
    // apart from the one the press wrote.
    core.storeWord(0, 0x2345);

    pressCell(cell);
    EXPECT_TRUE(core.cell(at(cell)).breakset);
    EXPECT_EQ(cell.textColour(), "pink");
    EXPECT_EQ(m.message.colour(), "pink");
    EXPECT_EQ(m.message.text(), hint(0x1201));
    releaseCell(cell);
    EXPECT_EQ(m.message.colour(), core.msgcolor());
    EXPECT_EQ(m.message.text(), hint(0x2345)) << "the word under the PC underline";

    // A known text on the line shows that neither the press that clears a mark nor the release
    // after it writes there.
    core.prompt("untouched");
    pressCell(cell);
    EXPECT_FALSE(core.cell(at(cell)).breakset);
    EXPECT_EQ(cell.textColour(), "limegreen");
    releaseCell(cell);
    EXPECT_EQ(m.message.text(), "untouched");
}

TEST_F(MemoryMapTest, AMarkDraggedOffItsCellLeavesTheLinePink)
{
    ramLocation& cell = *m.memory[0x12];
    core.storeWord(at(cell), 0x1201);
    pressCell(cell);
    // This point lies left of column 0, which starts at x 35, and below the last row, whose zone
    // ends at 369 + 12 = 381. No cell gets the release, so nothing puts the line back.
    rig.release(rig.sim->memoryView, 5, 405);
    EXPECT_TRUE(core.cell(at(cell)).breakset);
    EXPECT_EQ(m.message.colour(), "pink");
    EXPECT_EQ(m.message.text(), hint(0x1201));
}

TEST_F(MemoryMapTest, EmptyCellsTakeNoMarkAndNoReplacement)
{
    ramLocation& cell = *m.memory[0x40];
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        pressCell(cell, button);
    EXPECT_FALSE(core.cell(at(cell)).breakset);
    EXPECT_EQ(cell.data, "0000");
    EXPECT_TRUE(rig.dialogs.asked.empty());
    EXPECT_EQ(m.message.text(), "");
}

TEST_F(MemoryMapTest, APressReachesACellOnlyInsideItsZone)
{
    ramLocation& cell = *m.memory[0x11];
    core.storeWord(at(cell), 0x1201);
    // The zone's edges are exclusive: offsets 1 to 29 across and 1 to 12 down reach the cell,
    // while 0, 30 and 13 miss it.
    const struct {
        int dx, dy;
        bool reaches;
    } cases[] = {{0, 6, false},  {1, 6, true},   {29, 6, true}, {30, 6, false},
                 {15, 0, false}, {15, 1, true}, {15, 12, true}, {15, 13, false}};
    for (const auto& c : cases) {
        // A press toggles, so without this reset the hit at +29,+6 would clear the mark left by
        // the hit at +1,+6 and look like a miss.
        core.setBreakMark(at(cell), false);
        rig.press(rig.sim->memoryView, cell.x + c.dx, cell.y + c.dy, Qt::LeftButton);
        EXPECT_EQ(core.cell(at(cell)).breakset, c.reaches) << "at +" << c.dx << ",+" << c.dy;
    }
}

// One press of a button other than the left: ok is the scripted answer to the box, marked says
// whether the cell has a break mark beforehand.
struct ReplaceCase {
    Qt::MouseButton button;
    bool ok;
    bool marked;
};

class Replacement : public MemoryMapTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replacement, OfferedByOtherButtonsAndDoneOnlyOnOk)
{
    const ReplaceCase& c = GetParam();
    ramLocation& cell = *m.memory[0x21];
    core.storeWord(at(cell), 0x1201);
    core.setBreakMark(at(cell), c.marked);
    core.storeWord(0, 0x2345);
    rig.panel().datakeys->set_keys(0x00FF);
    // The script answers OK when its queue is empty, so the Cancel cases depend on this entry.
    rig.dialogs.okAnswers = {c.ok};
    const std::string change = hint(0x00FF);

    pressCell(cell, c.button);

    // Must stop the test on failure, since the next lines index the first entry.
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_EQ(rig.dialogs.asked[0].title, QStringLiteral("About to"));
    EXPECT_EQ(rig.dialogs.asked[0].text,
              QStringLiteral("Replace 1201 with 00FF\n(Decodes to:-\n%1)").arg(QString::fromStdString(change)));
    EXPECT_EQ(cell.data, c.ok ? "00FF" : "1201");
    EXPECT_EQ(core.cell(at(cell)).breakset, c.marked) << "a replacement keeps the mark";
    EXPECT_EQ(cell.textColour(), c.marked ? "pink" : "limegreen");
    EXPECT_EQ(m.message.colour(), core.msgcolor());
    // After either answer the line describes the word at the PC, not the cell that was pressed.
    EXPECT_EQ(m.message.text(), hint(0x2345));
    rig.release(rig.sim->memoryView, inside(cell).x(), inside(cell).y(), c.button);
    EXPECT_EQ(rig.dialogs.asked.size(), 1u) << "no release handling for other buttons";
}

// Both buttons run with both answers; the right one meets an unmarked cell and the middle one a
// marked cell.
INSTANTIATE_TEST_SUITE_P(OkAndCancel, Replacement,
                         ::testing::Values(ReplaceCase{Qt::RightButton, true, false},
                                           ReplaceCase{Qt::RightButton, false, false},
                                           ReplaceCase{Qt::MiddleButton, true, true},
                                           ReplaceCase{Qt::MiddleButton, false, true}));

TEST_F(MemoryMapTest, F9WatchesTheCellTheAddressRowNamesAndDrawsItsOutline)
{
    ramLocation& empty = *m.memory[0x40];
    ramLocation& stored = *m.memory[0xFF];
    core.storeWord(at(stored), 0x1201);
    core.prompt("untouched");
    // The empty cell comes first to show that a watch, unlike a break mark, needs no stored word.
    for (ramLocation* cell : {&empty, &stored}) {
        watchKey(at(*cell));
        EXPECT_TRUE(core.cell(at(*cell)).watched) << at(*cell);
        EXPECT_TRUE(cell->watchShown()) << at(*cell);
        EXPECT_FALSE(core.cell(at(*cell)).breakset);
        EXPECT_EQ(cell->textColour(), "limegreen");
    }
    EXPECT_TRUE(rig.dialogs.asked.empty()) << "no replacement is offered";
    EXPECT_EQ(m.message.text(), "untouched");

    // A second F9 on the same address removes that watch only; the one on cell 40 stays.
    watchKey(at(stored));
    EXPECT_FALSE(core.cell(at(stored)).watched);
    EXPECT_FALSE(stored.watchShown());
    EXPECT_TRUE(core.cell(at(empty)).watched);
}

TEST_F(MemoryMapTest, ARunStopsAfterTheStoreIntoAWatchedCell)
{
    rig.panel().datakeys->set_keys(0);
    // lda R1,7 ; st R1,$40 ; lda R1,8 ; halt
    const Word program[] = {0xB107, 0xA140, 0xB108, 0x0000};
    for (int a = 0; a < 4; ++a)
        core.storeWord(a, program[a]);
    core.movePc(0);
    watchKey(0x40);
    const key& runStep = rig.panel().runStepKey();
    rig.flickDown(runStep);
    // Ends through the watch, or at the latest at the halt in cell 3, which would leave a
    // different PC and message.
    while (core.running())
        core.tick(); // the timer's ticks, driven from here
    rig.sim->cancelTick();
    EXPECT_EQ(runStep.state, key::middle);
    // The store at 1 has completed and the load at 2 has not run, so the PC rests on the
    // instruction after the store.
    EXPECT_EQ(core.currentpc(), 2);
    EXPECT_EQ(m.memory[0x40]->data, "0007");
    EXPECT_EQ(m.message.text(), "Stopped on Watch: 40 written by 1: A140");
    EXPECT_TRUE(m.memory[0x40]->watchShown());
}

TEST_F(MemoryMapTest, AReplacementUnderThePcIsWhatStepRuns)
{
    core.storeWord(0, 0xB105); // lda REG-1, 5
    core.movePc(0);
    rig.panel().datakeys->set_keys(0xB207);        // lda REG-2, 7
    rig.dialogs.okAnswers = {true};
    pressCell(*m.memory[0], Qt::RightButton);
    // The replacement must reach the instruction register as well as the cell; otherwise STEP
    // would still run B105 and put 5 in REG-1.
    EXPECT_EQ(m.ir->get_bits(), 0xB207);
    EXPECT_EQ(m.message.text(), hint(0xB207));
    core.stub("STEP");
    EXPECT_EQ(m.reg(2).get_bits(), 7);
    EXPECT_EQ(m.reg(1).get_bits(), 0);
}

TEST_F(MemoryMapTest, TheCellIsYellowWhileTheBoxIsOpen)
{
    // Reads the colours from inside the box's call, the only moment the test can see them, as the
    // press does not return until the box is answered. It then passes the question on to the
    // script.
    struct Watching : ScriptedDialogs {
        ramLocation* cell = nullptr;
        MessageLine* line = nullptr;
        std::string cellColour, lineColour;
        bool askOkCancel(QWidget* parent, const QString& title, const QString& text) override
        {
            cellColour = cell->textColour();
            lineColour = line->colour();
            return ScriptedDialogs::askOkCancel(parent, title, text);
        }
    } watching;
    // The rig's simulator is already tied to its own dialogs, so this test builds a second one.
    // The dialogs object is declared first and so outlives it.
    Simulator sim({QStringLiteral("Linux"), QStringLiteral("x86")}, rig.dir.path(), watching, PanelImages::blank());
    // Both pointers are null until the simulator exists and must be set before the press that
    // opens the box.
    watching.cell = sim.view->memory[3].get();
    watching.line = &sim.view->message;
    sim.machine->storeWord(3, 0x1201);
    rig.press(sim.memoryView, watching.cell->x + 5, watching.cell->y + 5, Qt::RightButton);
    EXPECT_EQ(watching.cellColour, "yellow");
    EXPECT_EQ(watching.lineColour, "yellow");
}

TEST_F(MemoryMapTest, ReplacingWithZeroLeavesAnEmptyCellThatStillLosesItsMark)
{
    ramLocation& cell = *m.memory[0x30];
    core.storeWord(at(cell), 0x1201);
    // The mark has to be set while the cell still holds a word, because an empty cell would refuse
    // it.
    pressCell(cell); // marked
    releaseCell(cell);
    rig.panel().datakeys->set_keys(0);
    rig.panel().runStepKey().switch_down(); // describing 0000 returns RUN/STEP to the middle
    rig.sim->cancelTick();
    core.stopRun();
    rig.panel().runStepKey().state = key::down; // the key as a run left it, with no tick to come
    pressCell(cell, Qt::RightButton);
    EXPECT_EQ(cell.data, "0000");
    EXPECT_TRUE(cell.textShown());
    EXPECT_EQ(rig.panel().runStepKey().state, key::middle);

    // Drops the box of the first replacement, so the next check sees only what the second press
    // asks.
    rig.dialogs.asked.clear();
    pressCell(cell, Qt::RightButton);
    EXPECT_TRUE(rig.dialogs.asked.empty()) << "an empty cell gets no replacement";
    pressCell(cell);
    EXPECT_FALSE(core.cell(at(cell)).breakset) << "but its mark can still be cleared";
    pressCell(cell);
    EXPECT_FALSE(core.cell(at(cell)).breakset) << "and it takes no new one";
}

// ---- the tape deck ---------------------------------------------------------------------

TEST_F(MemoryMapTest, FramesFollowTheLowestSetBitAboveBitZero)
{
    // Bit n, for n from 1 to 15, gives frame 15 - n. 0x0C00 has bits 10 and 11 set, so bit 10
    // decides and the frame is 5. With no bit set above bit 0 the frame is 0, as for 0x0001.
    const struct {
        int pos, frame;
    } cases[] = {{0, 0},       {0x8000, 0},  {0x4000, 1},  {0x0100, 7}, {0x0C00, 5},
                 {0x0002, 14}, {0x0003, 14}, {0x0006, 14}, {0xFFFF, 14}, {0x0001, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TapeDeck::frameFor(c.pos), c.frame) << std::hex << c.pos;
}

TEST_F(MemoryMapTest, MoveTapeShowsTheDeckAndTurnsOneReelOrLightsOneHead)
{
    TapeDeck& deck = map.tapedeck;
    EXPECT_FALSE(deck.isShown());
    EXPECT_EQ(TapeDeck::box(), CanvasBox(30, 230, 640, 180));

    // Reel numbers work in pairs, 0 and 1, 2 and 3, 5 and 6, 7 and 8, one pair to a drawn reel.
    // Numbers 4 and 9 are the heads and are tried below.
    const struct {
        int reel, reelChanged;
    } reels[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {5, 2}, {6, 2}, {7, 3}, {8, 3}};
    for (const auto& r : reels) {
        // Sends 0, 2, 5 and 7, one number from each pair, stepping over head 4. Afterwards a frame
        // of 7 can only come from the move under test.
        for (int i = 0; i < 4; ++i)
            deck.move_tape(i < 2 ? i * 2 : i * 2 + 1, 0); // every reel back to frame 0
        map.move_tape(r.reel, 0x0100);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(deck.reelFrame(i), i == r.reelChanged ? 7 : 0) << "reel number " << r.reel;
    }
    EXPECT_TRUE(deck.isShown());

    // Positions up to 15 light the lamps as they stand. The larger ones here show the four bits
    // that start at the highest set bit: 20 is 10100 in binary, so the lamps read 1010, which is
    // 10.
    const struct {
        int pos, lamps;
    } heads[] = {{0x000F, 15}, {16, 8}, {0x8000, 8}, {20, 10}, {0xFFFF, 15}, {5, 5}};
    for (const auto& h : heads) {
        map.move_tape(4, h.pos);
        EXPECT_EQ(deck.lamps0->get_bits(), h.lamps) << h.pos;
        map.move_tape(9, h.pos);
        EXPECT_EQ(deck.lamps1->get_bits(), h.lamps) << h.pos;
    }

    // Head and reel go back to 0 first, so the checks after the move of reel 12 would notice a
    // change.
    deck.move_tape(4, 0);
    deck.move_tape(0, 0);
    core.clr_memory();
    EXPECT_FALSE(deck.isShown()) << "a memory reset hides it";
    map.move_tape(12, 0x0100);
    EXPECT_TRUE(deck.isShown()) << "reels 10 to 15 only show the deck";
    EXPECT_EQ(deck.reelFrame(0), 0);
    EXPECT_EQ(deck.lamps0->get_bits(), 0);
}

TEST_F(MemoryMapTest, TheShownDeckTakesThePressesOverTheRowsItCovers)
{
    // Row A starts at 39 + 10 * 22 = 259, under the deck, whose top is at 230. Row 8 starts at 215
    // and its zones end at 227, just above it.
    ramLocation& covered = *m.memory[0xA3];
    ramLocation& open = *m.memory[0x83];
    core.storeWord(at(covered), 0x1201);
    core.storeWord(at(open), 0x1201);
    // Qt counts a widget inside a hidden window as not visible, so the windows are shown before
    // the deck is expected to take presses.
    rig.sim->mainWindow->show();
    rig.sim->memoryMapWindow->show();
    map.move_tape(12, 0);
    pressCell(covered);
    pressCell(covered, Qt::RightButton);
    EXPECT_FALSE(core.cell(at(covered)).breakset);
    EXPECT_TRUE(rig.dialogs.asked.empty());
    pressCell(open);
    EXPECT_TRUE(core.cell(at(open)).breakset);
}

// The release belongs to the canvas that took the press, even over the deck: there the cells
// beneath get it like any release (a marked one puts the line back).
TEST_F(MemoryMapTest, AReleaseOverTheDeckAfterAPressOnACellReachesTheCells)
{
    ramLocation& covered = *m.memory[0xA3];
    ramLocation& open = *m.memory[0x12];
    core.storeWord(at(covered), 0x1201);
    core.storeWord(at(open), 0x2345);
    core.storeWord(0, 0x1100);
    // The mark is set before the deck appears, since afterwards a press at this point would go to
    // the deck.
    pressCell(covered);
    releaseCell(covered);
    ASSERT_TRUE(core.cell(at(covered)).breakset);
    rig.sim->mainWindow->show();
    rig.sim->memoryMapWindow->show();
    map.move_tape(12, 0);

    pressCell(open);
    // Confirms that the open cell took the press, so the release has a pink line to put back.
    ASSERT_EQ(m.message.colour(), "pink");
    releaseCell(covered); // dragged from the open cell onto the deck over the marked one
    EXPECT_EQ(m.message.colour(), core.msgcolor());
    EXPECT_EQ(m.message.text(), hint(0x1100));
}

} // namespace
