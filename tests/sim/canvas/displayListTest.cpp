/*
 * Checks how a list of canvas items records what must be painted again. A test builds a list, adds
 * items and usually drains the pending changes with takeChanges, so that the adding itself is not
 * counted. It then alters an item and reads back the changed indexes and the areas to repaint.
 * Those areas come from an item's reach, the box its painting can touch, before and after the
 * change.
 */
#include "canvas/displayList.h"

#include <gtest/gtest.h>

namespace {

CanvasItem fill(double x, double y, double w, double h)
{
    return CanvasItem::fill("red", x, y, w, h);
}

CanvasItem clipped(CanvasItem item, CanvasBox clip)
{
    item.clip = clip;
    return item;
}

TEST(DisplayList, AnItemSetToWhatItIsChangesNothing)
{
    DisplayList list(100, 100, "black");
    const auto a = list.add(fill(10, 10, 5, 5));
    // Adding an item is itself a change, so it is drained before the calls under test.
    list.takeChanges();
    list.set(a, fill(10, 10, 5, 5));
    list.setColour(a, "red");
    list.setVisible(a, true);
    EXPECT_TRUE(list.changes().empty());
    EXPECT_FALSE(list.changed(a));
}

TEST(DisplayList, AMovedItemMarksWhereItWasAndWhereItIs)
{
    DisplayList list(300, 300, "black");
    const auto a = list.add(fill(10, 10, 5, 5));
    const auto b = list.add(fill(280, 280, 5, 5));
    list.takeChanges();
    list.set(a, fill(200, 10, 5, 5));
    ASSERT_EQ(list.changes().items, std::vector<DisplayList::Index>{a});
    EXPECT_TRUE(list.changed(a));
    EXPECT_FALSE(list.changed(b));
    // The old place comes first, then the new one. The boxes are 185 pixels apart, too far to be
    // merged into one area.
    const std::vector<CanvasBox> areas{{10, 10, 5, 5}, {200, 10, 5, 5}};
    EXPECT_EQ(list.changes().areas, areas);

    const DisplayList::Changes taken = list.takeChanges();
    EXPECT_EQ(taken.areas, areas);
    EXPECT_TRUE(list.changes().empty()) << "handed over once";
    EXPECT_FALSE(list.changed(a));
}

TEST(DisplayList, AHiddenItemMarksNoArea)
{
    DisplayList list(100, 100, "black");
    const auto a = list.add(fill(10, 10, 5, 5));
    list.setVisible(a, false);
    // Drained after the hiding, so that the colour change alone is judged.
    list.takeChanges();
    list.setColour(a, "blue");
    EXPECT_TRUE(list.changed(a));
    EXPECT_TRUE(list.changes().areas.empty()) << "nothing to paint again";
}

TEST(DisplayList, NearbyAreasArePaintedAsOne)
{
    DisplayList list(100, 100, "black");
    const auto a = list.add(fill(10, 10, 8, 8));
    const auto b = list.add(fill(26, 10, 8, 8)); // a lamp's gap away
    list.takeChanges();
    list.setColour(a, "blue");
    list.setColour(b, "blue");
    // The first box ends at x = 18 and the second starts at 26. Their union runs from 10 to 34,
    // hence one area 24 wide.
    const std::vector<CanvasBox> one{{10, 10, 24, 8}};
    EXPECT_EQ(list.changes().areas, one);
}

TEST(DisplayList, ReachCoversPensAndTextEdgesWithinTheClip)
{
    // A one-pixel pen adds a pixel on each side (34 wide becomes 36) and a three-pixel pen adds
    // two (38). Text gets two as well.
    CanvasItem wide = CanvasItem::outline("red", 10, 10, 34, 14);
    wide.pen = 3;
    const struct {
        const char* name;
        CanvasItem item;
        CanvasBox reach;
    } cases[] = {
        {"fill", fill(1, 2, 3, 4), {1, 2, 3, 4}},
        {"outline", CanvasItem::outline("red", 10, 10, 34, 14), {9, 9, 36, 16}},
        {"three-pixel outline", wide, {8, 8, 38, 18}},
        {"line upwards", CanvasItem::line("red", 5, 20, 5, 10), {4, 9, 2, 12}},
        {"text", CanvasItem::label("ab", 10, "red", 10, 10, 16, 13), {8, 8, 20, 17}},
        {"clipped text", clipped(CanvasItem::label("ab", 10, "red", 10, 10, 160, 13), {10, 10, 50, 13}), {10, 10, 50, 13}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.item.reach(), c.reach) << c.name;
}

TEST(DisplayList, AnotherPictureOfTheSameSizeMarksItsPlaceOnly)
{
    DisplayList list(100, 100, "black");
    const auto a = list.add(CanvasItem::picture("lampOff0", 10, 10, 8, 8));
    list.takeChanges();
    list.setPicture(a, "lampOff0", 8, 8);
    EXPECT_TRUE(list.changes().empty());
    list.setPicture(a, "lampOn0", 8, 8);
    EXPECT_EQ(list[a].image, "lampOn0");
    EXPECT_EQ(list.changes().items, std::vector<DisplayList::Index>{a});
    EXPECT_EQ(list.changes().areas, std::vector<CanvasBox>{CanvasBox(10, 10, 8, 8)});
    EXPECT_TRUE(list.changes().moved.empty());
    list.takeChanges();
    list.setPicture(a, "big", 12, 12);
    ASSERT_EQ(list.changes().moved.size(), 1u) << "a picture of another size moves the item's reach";
    EXPECT_EQ(list.changes().moved[0].from, CanvasBox(10, 10, 8, 8));
    EXPECT_EQ(list.reach(a), CanvasBox(10, 10, 12, 12));
}

TEST(DisplayList, AreasStayOnTheCanvas)
{
    DisplayList list(100, 100, "black");
    list.takeChanges();
    list.add(fill(90, -5, 20, 20));
    // The fill spans x 90 to 110 and y -5 to 15. Cut to the 100 x 100 canvas, that leaves 10 x 15
    // starting at y = 0.
    const std::vector<CanvasBox> inside{{90, 0, 10, 15}};
    EXPECT_EQ(list.changes().areas, inside);
}

} // namespace
