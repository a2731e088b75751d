// The pointer on the memory map as plain rules: break marks, the replacement offer and its
// answer, and where a press reaches a cell.

#include "canvas/memoryMapPresses.h"

#include "core/coreRig.h"
#include "fixedMeasure.h"
#include "switches/actionTable.h"
#include "switches/keyPanel.h"

#include <gtest/gtest.h>

namespace {

// Presses and releases buttons at pixel positions on a map canvas joined to a machine, then reads
// the outcome from the machine's cells, message and message colour and from the canvas's text
// colours. A word must be stored before a press, since an empty cell takes no mark and makes no
// offer. An offer stays waiting until it is answered, and the cell's text colour is read after a
// refresh. Positions are taken from the cell's own corner, so the tests don't depend on the map's
// layout.
class MemoryMapPressesTest : public ::testing::Test {
protected:
    MemoryMapPressesTest()
    {
        machine.setObserver(&canvas);
        machine.setSwitches(&panel);
    }
    // The canvas is declared after the machine and so is destroyed before it. Detaching it here
    // keeps the machine from holding a pointer to a canvas that is gone.
    ~MemoryMapPressesTest() override { machine.setObserver(nullptr); }

    const ramLocation& cell(int address) const { return *canvas.memory[static_cast<std::size_t>(address)]; }
    std::optional<MemoryMapPresses::Offer> pressCell(int address, int button)
    {
        // The offset 15, 6 falls in the middle of a cell, well away from the rim that takes no
        // press.
        return presses.press(cell(address).x + 15, cell(address).y + 6, button);
    }
    void releaseCell(int address) { presses.release(cell(address).x + 15, cell(address).y + 6, 1); }

    FakeHost host;
    FixedMeasure measure;
    ActionTable actions;
    KeyPanel panel{actions};
    Machine machine{host, std::filesystem::temp_directory_path()};
    MemoryMapCanvas canvas{machine, measure, 0};
    MemoryMapPresses presses{machine, canvas};
};

TEST_F(MemoryMapPressesTest, APressReachesACellOnlyInsideItsRim)
{
    // Each row varies one axis and holds the other at mid-cell, so a failure points to a single
    // edge. Offsets 1 to 29 across and 1 to 12 down reach the cell; 0, 30 and 13 are rim.
    const struct {
        const char* name;
        int dx, dy;
        bool reaches;
    } cases[] = {{"left rim", 0, 6, false},   {"left inside", 1, 6, true},  {"right inside", 29, 6, true},
                 {"right rim", 30, 6, false}, {"top rim", 15, 0, false},    {"top inside", 15, 1, true},
                 {"bottom inside", 15, 12, true}, {"bottom rim", 15, 13, false}};
    for (const auto& c : cases) {
        const std::optional<int> at = MemoryMapPresses::cellAt(canvas, cell(0x11).x + c.dx, cell(0x11).y + c.dy);
        EXPECT_EQ(at.has_value(), c.reaches) << c.name;
        if (c.reaches && at) {
            EXPECT_EQ(*at, 0x11) << c.name;
        }
    }
    EXPECT_EQ(MemoryMapPresses::cellAt(canvas, 5, 405), std::nullopt) << "the message line";
}

TEST_F(MemoryMapPressesTest, TheFirstButtonMarksAndDescribesAndAPressAgainClears)
{
    machine.storeWord(0x21, 0x1201);
    // Address 0 gets a different word from the pressed cell, so the message after the release can
    // be told from the hint shown during the press.
    machine.storeWord(0, 0x2345);
    EXPECT_EQ(pressCell(0x21, 1), std::nullopt);
    EXPECT_TRUE(machine.cell(0x21).breakset);
    EXPECT_EQ(machine.messageColour(), "pink");
    EXPECT_EQ(machine.message(), machine.show_hint(0x1201));
    releaseCell(0x21);
    EXPECT_EQ(machine.messageColour(), machine.msgcolor());
    EXPECT_EQ(machine.message(), machine.show_hint(0x2345)) << "the word under the PC underline";

    // A message put in by hand shows that the clearing press and its release describe nothing and
    // leave the message as it was.
    machine.prompt("untouched");
    pressCell(0x21, 1);
    releaseCell(0x21);
    EXPECT_FALSE(machine.cell(0x21).breakset);
    EXPECT_EQ(machine.message(), "untouched");
}

TEST_F(MemoryMapPressesTest, EmptyCellsTakeNoMarkAndOfferNothing)
{
    for (const int button : {1, 2, 3})
        EXPECT_EQ(pressCell(0x40, button), std::nullopt) << "button " << button;
    EXPECT_FALSE(machine.cell(0x40).breakset);
}

struct AnswerCase {
    const char* name;
    int button;
    bool replace;
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Answered : public MemoryMapPressesTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answered, TheOfferAsksAndOnlyOkReplaces)
{
    const AnswerCase& c = GetParam();
    machine.storeWord(0x21, 0x1201);
    // The keys are set before the press because the question quotes their word, padded to four
    // digits as 00FF.
    panel.datakeys->set_keys(0x00FF);
    const std::optional<MemoryMapPresses::Offer> offer = pressCell(0x21, c.button);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->question, "Replace 1201 with 00FF\n(Decodes to:-\n" + machine.show_hint(0x00FF) + ")");
    canvas.refresh();
    EXPECT_EQ(cell(0x21).textColour(), "yellow");
    EXPECT_EQ(machine.messageColour(), "yellow");
    // The refused press must also leave the first offer standing, as the answer below still acts
    // on it.
    EXPECT_EQ(pressCell(0x21, c.button), std::nullopt) << "no second offer while one waits";

    presses.answer(c.replace);
    canvas.refresh();
    EXPECT_EQ(machine.cell(0x21).word, c.replace ? 0x00FF : 0x1201);
    EXPECT_EQ(cell(0x21).textColour(), "limegreen");
    EXPECT_EQ(machine.messageColour(), machine.msgcolor());
    EXPECT_FALSE(presses.waiting());
}

INSTANTIATE_TEST_SUITE_P(Buttons, Answered,
                         ::testing::Values(AnswerCase{"rightOk", 3, true}, AnswerCase{"rightCancel", 3, false},
                                           AnswerCase{"middleOk", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoryMapPressesTest, APressOnTheShownDeckReachesNoCellAndNorDoesItsRelease)
{
    machine.storeWord(0xE0, 0x1201);
    canvas.tapedeck.show();
    const ramLocation& under = cell(0xE0);
    ASSERT_TRUE(canvas.tapedeck.covers(under.x + 15, under.y + 6)) << "the deck lies over the lower rows";
    // The first button returns no offer even when it reaches a cell, so the missing mark is the
    // real evidence here. The third button would return an offer for this stored word.
    EXPECT_EQ(pressCell(0xE0, 1), std::nullopt);
    EXPECT_FALSE(machine.cell(0xE0).breakset);
    EXPECT_EQ(pressCell(0xE0, 3), std::nullopt);

    // Its release belongs to the deck too, even over a marked cell outside it.
    machine.storeWord(0x10, 0x1201);
    machine.setBreakMark(0x10, true);
    machine.setMessageColour("pink");
    pressCell(0xE0, 1);
    releaseCell(0x10);
    EXPECT_EQ(machine.messageColour(), "pink");
    // A press on the cell itself is the cell's, and so is its release.
    pressCell(0x10, 1); // clears the mark
    // The press has just cleared the mark, so it is set again to give the release a marked cell to
    // act on.
    machine.setBreakMark(0x10, true);
    releaseCell(0x10);
    EXPECT_EQ(machine.messageColour(), machine.msgcolor());
}

} // namespace
