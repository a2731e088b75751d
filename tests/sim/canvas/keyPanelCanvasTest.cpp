// The key panel as plain data: the keys' pictures and labels following the keys' notices, the
// row captions, the clock display, and texts wrapped at a key's label width.

#include "canvas/keyPanelCanvas.h"
#include "fixedMeasure.h"
#include "switches/actionTable.h"

#include <gtest/gtest.h>

namespace {

// Members are built in the order they stand: the panel needs the actions, and the canvas needs the
// panel and the measure. The list is a read-only alias of the canvas's own, so a test that drains
// changes must go through canvas.list.
struct KeyPanelRig {
    FixedMeasure measure;
    ActionTable actions;
    KeyPanel panel{actions};
    KeyPanelCanvas canvas{panel, measure, 0};
    const DisplayList& list = canvas.list;
};

TEST(KeyPanelCanvas, AKeysPictureFollowsItsPaddleAndColour)
{
    KeyPanelRig rig;
    key& k = *rig.panel.datakeys->bank[3];
    // An index rather than a copy of the item: the item is changed in place, so the same index
    // shows each later state.
    const DisplayList::Index image = rig.canvas.of(k).image;
    EXPECT_EQ(rig.list[image].image, "keyOff" + std::to_string(k.color));
    EXPECT_EQ(rig.list[image].x, k.x);
    EXPECT_EQ(rig.list[image].y, k.y);
    EXPECT_TRUE(rig.list.changes().empty()) << "the first paint paints it whole";

    // The picture name is the paddle state followed by the colour number, so a change of either
    // one picks another picture.
    k.return_to(key::down);
    EXPECT_EQ(rig.list[image].image, "keyDown" + std::to_string(k.color));
    EXPECT_TRUE(rig.list.changed(image));
    k.return_to(key::middle);
    k.set_color(1);
    EXPECT_EQ(rig.list[image].image, "keyOff1");
}

TEST(KeyPanelCanvas, LabelsHangAboveAndBelowTheKeyWrappedAtItsLabelWidth)
{
    KeyPanelRig rig;
    key& k = *rig.panel.datakeys->bank[0];
    const KeyRowPicture::Key& shown = rig.canvas.of(k);
    k.set_labelDown("AB CD");
    k.set_labelUp("X");
    const CanvasItem& below = rig.list[shown.labelDown];
    const CanvasItem& above = rig.list[shown.labelUp];
    EXPECT_EQ(below.text, "AB CD");
    EXPECT_EQ(below.wrap, k.lwidth);
    // Both labels keep their centre 10 pixels right of the key's left edge, however wide they are.
    // The lower one hangs from a fixed top and the upper one stands on a fixed bottom, so extra
    // lines grow away from the key.
    EXPECT_DOUBLE_EQ(below.x + below.w / 2, k.x + 10);
    EXPECT_DOUBLE_EQ(below.y, k.y + 43);
    EXPECT_DOUBLE_EQ(above.x + above.w / 2, k.x + 10);
    EXPECT_DOUBLE_EQ(above.y + above.h, k.y + 10);
    // Five characters of eight pixels do not fit the key's label width: two lines.
    ASSERT_LT(k.lwidth, 40);
    EXPECT_DOUBLE_EQ(below.h, 2 * 13);
    EXPECT_DOUBLE_EQ(above.h, 13);
    EXPECT_TRUE(rig.list.changed(shown.labelDown));
}

TEST(KeyPanelCanvas, ARowsCaptionIsCentredOnItsLineOverTheKeys)
{
    KeyPanelRig rig;
    const keyBar& row = *rig.panel.datakeys;
    const KeyRowPicture& picture = *rig.canvas.rows[0];
    // A caption is a line, the text and another line, in that order. The size is asserted because
    // the three are indexed next.
    ASSERT_EQ(picture.caption.size(), 3u);
    const CanvasItem& left = rig.list[picture.caption[0]];
    const CanvasItem& text = rig.list[picture.caption[1]];
    const CanvasItem& right = rig.list[picture.caption[2]];
    EXPECT_EQ(text.text, row.label);
    EXPECT_DOUBLE_EQ(text.x + text.w / 2, row.x + row.switches * row.gap / 2.0 - 2);
    EXPECT_DOUBLE_EQ(text.y + text.h / 2, row.y - 2);
    EXPECT_EQ(left.kind, CanvasItem::Kind::Line);
    EXPECT_DOUBLE_EQ(left.x, row.x);
    // The row's line length is split into two halves with a gap of the label's length between
    // them. The right half must end flush with the right edge of the last key.
    EXPECT_DOUBLE_EQ(left.w, row.lineLength / 2.0);
    EXPECT_DOUBLE_EQ(right.x, row.x + row.lineLength / 2.0 + row.labelLength);
    EXPECT_DOUBLE_EQ(right.x + right.w, row.x + (row.switches - 1) * row.gap + key::width);
    EXPECT_EQ(picture.keys.size(), row.bank.size());
}

TEST(KeyPanelCanvas, TheClockShowsItsDigitsInTheBoxesBottomRightCorner)
{
    KeyPanelRig rig;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rig.canvas.clockText(i), "") << i;
    rig.canvas.showClock(1, "34");
    const KeyPanelCanvas::Label& minutes = rig.canvas.clockdata[1];
    const CanvasItem& box = rig.list[minutes.box];
    const CanvasItem& text = rig.list[minutes.text];
    EXPECT_EQ(rig.canvas.clockText(1), "34");
    EXPECT_EQ(box.colour, "grey10");
    EXPECT_EQ(text.colour, "darkorange1");
    EXPECT_DOUBLE_EQ(box.x, 90 - 25);
    // Two digits of 8 pixels and one pixel of padding on each side make 18. The text ends one
    // pixel short of the box's right and bottom edges.
    EXPECT_DOUBLE_EQ(box.w, 2 * 8 + 2);
    EXPECT_DOUBLE_EQ(text.x + text.w, box.x + box.w - 1);
    EXPECT_DOUBLE_EQ(text.y + text.h, box.y + box.h - 1);
    rig.canvas.list.takeChanges();
    rig.canvas.showClock(1, "34");
    EXPECT_TRUE(rig.list.changes().empty()) << "the same time changes nothing";
}

TEST(KeyPanelCanvas, TellsOfAKeysChangeAfterTheListHasIt)
{
    KeyPanelRig rig;
    key& k = *rig.panel.masterkeys->bank[0];
    std::string seen;
    // The listener reads the list from inside the notice. Were it called before the list was
    // updated, it would still see the keyOff picture.
    rig.canvas.whenKeysChange([&] { seen = rig.list[rig.canvas.of(k).image].image; });
    k.return_to(key::down);
    EXPECT_EQ(seen, "keyDown" + std::to_string(k.color));
}

TEST(CanvasMeasure, WrapsATextWordByWordAtAWidth)
{
    // A text as wide as the limit still fits: five characters take 40 pixels, so 40 gives one line
    // and 39 gives two. A word is never split, even at 56 pixels in a width of 16, and an empty
    // text still takes one line's height. The width returned is the one asked for.
    const struct {
        const char* name;
        const char* text;
        double width;
        int lines;
    } cases[] = {
        {"fits", "AB CD", 40, 1},      {"breaks at the space", "AB CD", 39, 2},
        {"a long word stays whole", "ABCDEFG", 16, 1}, {"three words", "A B C", 8, 3},
        {"empty", "", 20, 1},
    };
    const FixedMeasure measure;
    for (const auto& c : cases) {
        const CanvasMeasure::Size size = measure.wrapped(8, c.text, c.width);
        EXPECT_DOUBLE_EQ(size.width, c.width) << c.name;
        EXPECT_DOUBLE_EQ(size.height, 13.0 * c.lines) << c.name;
    }
}

} // namespace
