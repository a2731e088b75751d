// The OPER window's keypad panel as plain data: the two rows of keys following their notices,
// the read-out's four digits and the wait cue round the panel.

#include "canvas/keypadCanvas.h"
#include "fixedMeasure.h"
#include "switches/actionTable.h"

#include <gtest/gtest.h>

namespace {

// The keys are built from the actions and the canvas from the keys and the measure, so this order
// of members must be kept.
struct KeypadRig {
    FixedMeasure measure;
    ActionTable actions;
    KeypadSwitches keys{actions};
    KeypadCanvas canvas{keys, measure, 0};
    const DisplayList& list = canvas.list;
};

TEST(KeypadCanvas, ShowsBothRowsUnderTheKeypadCaptionOnGrey)
{
    KeypadRig rig;
    EXPECT_EQ(rig.list.background(), "grey83");
    EXPECT_EQ(rig.list.width(), 153);
    EXPECT_EQ(rig.list.height(), 175);
    ASSERT_EQ(rig.canvas.rows.size(), 2u);
    // The key groups and the canvas rows are paired by index: group r is drawn by row r.
    for (std::size_t r = 0; r < 2; ++r)
        for (const auto& k : rig.keys.operkeygroups[r]->bank) {
            const KeyRowPicture::Key* shown = rig.canvas.rows[r]->of(*k);
            // The look-up gives a pointer, so it is asserted before it is followed.
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(rig.list[shown->image].x, k->x);
            EXPECT_EQ(rig.list[shown->image].y, k->y);
        }
    ASSERT_EQ(rig.canvas.rows[0]->caption.size(), 3u);
    EXPECT_EQ(rig.list[rig.canvas.rows[0]->caption[1]].text, "KEYPAD");
    EXPECT_TRUE(rig.canvas.rows[1]->caption.empty());
    EXPECT_TRUE(rig.list.changes().empty()) << "the first paint paints it whole";
}

TEST(KeypadCanvas, AKeyHeldDownShowsDownAndTellsItsPainter)
{
    KeypadRig rig;
    int told = 0;
    rig.canvas.whenKeysChange([&] { ++told; });
    const key& k = *rig.keys.operKeys1->bank[3];
    const DisplayList::Index image = rig.canvas.rows[1]->of(k)->image;
    // The point pressed lies on the key, measured from its top left corner. The release uses the
    // same point.
    rig.keys.press(k.x + 10, k.y + 37);
    EXPECT_EQ(rig.list[image].image, "keyDown" + std::to_string(k.color));
    EXPECT_TRUE(rig.list.changed(image));
    // How many notices one press sends is left open; at least one must come.
    EXPECT_GT(told, 0);
    rig.keys.release(k.x + 10, k.y + 37);
    EXPECT_EQ(rig.list[image].image, "keyOff" + std::to_string(k.color));
}

TEST(KeypadCanvas, ReadOutDigitsStandInTheirBoxesFromTheLeft)
{
    KeypadRig rig;
    for (int i = 0; i < 4; ++i) {
        const CanvasItem& box = rig.list[rig.canvas.digits[static_cast<std::size_t>(i)].box];
        // Each digit stands 23 pixels left of the one before: digit 0 at x = 102, digit 3 at x =
        // 33. The highest index is therefore the leftmost box.
        EXPECT_EQ(box.x, 102 - 23 * i) << "digit " << i;
        EXPECT_EQ(box.y, 135) << "digit " << i;
        EXPECT_EQ(box.w, 8 + 2) << "one digit and its padding";
        EXPECT_EQ(box.colour, "grey83");
        EXPECT_TRUE(rig.canvas.digit(i).empty());
    }
    rig.canvas.showDigit(3, "A");
    const CanvasItem& text = rig.list[rig.canvas.digits[3].text];
    EXPECT_EQ(text.text, "A");
    EXPECT_EQ(text.colour, "grey40");
    // The text sits one pixel inside its box, here at x = 34, which is the padding counted in the
    // box's width of 10.
    EXPECT_EQ(text.x, 102 - 23 * 3 + 1);
    EXPECT_EQ(text.y, 136);
    EXPECT_EQ(text.w, 8);
    EXPECT_TRUE(rig.list.changed(rig.canvas.digits[3].text));
    // A digit marks its own text and leaves its neighbour alone.
    EXPECT_FALSE(rig.list.changed(rig.canvas.digits[2].text));
    rig.canvas.list.takeChanges();
    rig.canvas.showDigit(3, "A");
    EXPECT_TRUE(rig.list.changes().empty()) << "the same digit again changes nothing";
}

TEST(KeypadCanvas, TheWaitCueIsAThickOrangeFrameRoundThePanelLitOnlyWhileAReadWaits)
{
    KeypadRig rig;
    const CanvasItem& cue = rig.list[rig.canvas.cue];
    EXPECT_EQ(cue.kind, CanvasItem::Kind::Outline);
    EXPECT_EQ(cue.colour, "darkorange1");
    EXPECT_EQ(cue.pen, 3);
    // The frame ends at x = 150 and y = 172. A three-pixel pen reaches two pixels further, to 152
    // and 174, which stays within the 153 x 175 panel.
    EXPECT_EQ(CanvasBox(cue.x, cue.y, cue.w, cue.h), CanvasBox(2, 2, 148, 170));
    EXPECT_FALSE(rig.canvas.waitingShown());
    rig.canvas.showWaiting(true);
    EXPECT_TRUE(rig.canvas.waitingShown());
    EXPECT_TRUE(rig.list.changed(rig.canvas.cue));
    // Later items are painted over earlier ones, so the cue has to be the last in the list.
    EXPECT_EQ(rig.canvas.cue, rig.list.items().size() - 1) << "painted over the keys and the read-out";
    rig.canvas.showWaiting(false);
    EXPECT_FALSE(rig.canvas.waitingShown());
}

} // namespace
