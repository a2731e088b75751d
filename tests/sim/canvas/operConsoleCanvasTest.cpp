// The OPER window's console view as plain data.

#include "canvas/operConsoleCanvas.h"

#include "fixedMeasure.h"

#include <gtest/gtest.h>

namespace {

// Builds the console canvas without a window and reads its nine lines back from the display list,
// through the box and label indexes each line keeps. The list also records what changed since the
// record was last taken, which shows how little a written line redraws.
TEST(OperConsoleCanvas, NineLinesOfWhiteOnMidnightblueEachCutAtItsWidth)
{
    const FixedMeasure measure;
    OperConsoleCanvas canvas(measure, -2);
    const DisplayList& list = canvas.list;
    EXPECT_EQ(list.width(), 530);
    EXPECT_EQ(list.height(), 175);
    EXPECT_EQ(list.background(), "midnightblue");
    for (int i = 0; i < 9; ++i) {
        const CanvasItem& box = list[canvas.operlines[static_cast<std::size_t>(i)].box];
        // Lines are 18 pixels apart, so the last box starts at 150 and ends at 165, inside the
        // height of 175.
        EXPECT_EQ(CanvasBox(box.x, box.y, box.w, box.h), CanvasBox(5, 18 * i + 6, 63 * 8 + 2, 15)) << i;
        const CanvasItem& text = list[canvas.operlines[static_cast<std::size_t>(i)].label];
        EXPECT_EQ(text.x, 6) << "a pixel inside its box";
        EXPECT_EQ(text.y, 18 * i + 7);
        EXPECT_EQ(text.colour, "white");
        EXPECT_EQ(text.points, 10);
        EXPECT_EQ(text.clip, CanvasBox(box.x, box.y, box.w, box.h));
    }
}

TEST(OperConsoleCanvas, AWrittenLineMarksItselfOnly)
{
    const FixedMeasure measure;
    OperConsoleCanvas canvas(measure, 0);
    canvas.showLine(3, "$0041   65      A");
    EXPECT_EQ(canvas.lineText(3), "$0041   65      A");
    const std::vector<DisplayList::Index> marked{canvas.operlines[3].label};
    EXPECT_EQ(canvas.list.changes().items, marked);
    EXPECT_EQ(canvas.list[marked[0]].w, 17 * 8) << "measured";
    canvas.list.takeChanges();
    canvas.showLine(3, "$0041   65      A");
    EXPECT_TRUE(canvas.list.changes().empty()) << "the same text again";
    // At 8 pixels a character this text is 800 wide, but the changed area must end at 5 + 504 + 2
    // = 511.
    canvas.showLine(4, std::string(100, 'W'));
    ASSERT_EQ(canvas.list.changes().areas.size(), 1u);
    const CanvasBox area = canvas.list.changes().areas[0];
    EXPECT_EQ(area.x + area.w, 5 + 63 * 8 + 2) << "no further than the line's box";
}

} // namespace
