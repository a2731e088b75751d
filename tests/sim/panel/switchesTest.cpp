// The switches: hit zones, the pulse table, rows read and set as numbers, press/drag/release
// through the group handlers.

#include "machine/wrappedText.h"
#include "panel/actionTable.h"
#include "panel/key.h"
#include "panel/keyBar.h"
#include "panel/switchGroups.h"

#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

#include <gtest/gtest.h>

namespace {

// A key panel with one two-way key at (100, 50) whose actions are recorded.
struct KeyRig {
    // One recorder serves the three action names: it notes the name with the label it was given,
    // such as "down:D", and the key's state at the moment of the call. The lambdas hold this rig's
    // address, so a rig has to stay where it was built.
    KeyRig()
    {
        for (const char* name : {"up", "down", "stub"})
            actions.bind(QString::fromLatin1(name), [this, name](const QString& label) {
                calls.push_back(QString::fromLatin1(name) + QLatin1Char(':') + label);
                statesSeen.push_back(k.state);
            });
    }
    void press(int px, int py) { keysPressed(group, px, py); }
    void release(int px, int py) { keysReleased(group, px, py); }

    // The bar is built from the scene, images, style and actions, so they stay declared above it.
    // Members are built in this order and destroyed in reverse, which also lets the scene outlive
    // the bar.
    QGraphicsScene scene;
    PanelImages images = PanelImages::blank();
    PanelStyle style;
    ActionTable actions;
    QStringList calls;
    std::vector<int> statesSeen;
    // One key in colour 3, in a row starting at (100, 45). The key's image sits 5 pixels below the
    // row's top, hence its corner at (100, 50).
    keyBar bar{100, 45, 30, 1, 3, QString(), &scene, images, style, actions};
    key& k = *bar.bank[0];
    std::vector<keyBar*> group{&bar};
};

// Pulse decides which outer positions latch, and ways whether the up zone works at all. The labels
// matter too, because an action receives the label of the position that fired it.
KeyRig& setUp(KeyRig& rig, int ways, int pulse)
{
    rig.k.ways = ways;
    rig.k.pulse = pulse;
    rig.k.doUp = QStringLiteral("up");
    rig.k.doDown = QStringLiteral("down");
    rig.k.set_labelUp(QStringLiteral("U"));
    rig.k.set_labelDown(QStringLiteral("D"));
    return rig;
}

struct ZoneCase {
    int px, py;
    int ways;
    int expected; // state after one press from the middle
};

class HitZone : public ::testing::TestWithParam<ZoneCase> {};

// With the corner at (100, 50), the active columns are x 101 to 119. The up zone covers y 51 to 75
// and the down zone y 76 to 99, so the outermost pixels are dead. A one-way key ignores its up
// zone: (110, 75) moves a two-way key up but leaves a one-way key in the middle.
TEST_P(HitZone, PressMovesKeyOnlyInsideItsZones)
{
    KeyRig rig;
    const ZoneCase& c = GetParam();
    setUp(rig, c.ways, 0);
    rig.press(c.px, c.py);
    EXPECT_EQ(rig.k.state, c.expected) << c.px << "," << c.py;
}

// The key's image has its top-left corner at (100, 50).
INSTANTIATE_TEST_SUITE_P(
    Edges, HitZone,
    ::testing::Values(ZoneCase{100, 80, 2, key::middle}, ZoneCase{101, 80, 2, key::down},
                      ZoneCase{119, 80, 2, key::down}, ZoneCase{120, 80, 2, key::middle},
                      ZoneCase{110, 50, 2, key::middle}, ZoneCase{110, 51, 2, key::up}, ZoneCase{110, 75, 2, key::up},
                      ZoneCase{110, 76, 2, key::down}, ZoneCase{110, 99, 2, key::down},
                      ZoneCase{110, 100, 2, key::middle}, ZoneCase{110, 51, 1, key::middle},
                      ZoneCase{110, 75, 1, key::middle}, ZoneCase{110, 76, 1, key::down}));

// Points well inside the zones of the key at (100, 50): y 85 lies in 76 to 99, y 60 in 51 to 75,
// and x 110 is the key's centre.
constexpr int downZoneY = 85, upZoneY = 60, keyX = 110;

// Read pulse as two bits: 1 makes the down position momentary and 2 the up position. So 0 latches
// both ways, 3 springs back from both, and 2 latches down only.
struct PulseCase {
    int pulse;
    bool downLatches;
    bool upLatches;
};

class PulseTable : public ::testing::TestWithParam<PulseCase> {};

// For each outer position: press into it, release over the key, press again if it latched.
// A latching position fires on entering; a momentary one on leaving, at the release.
TEST_P(PulseTable, EachPositionLatchesOrSpringsBackAsItsPulseSays)
{
    const PulseCase& c = GetParam();
    for (const bool downward : {true, false}) {
        KeyRig rig;
        setUp(rig, 2, c.pulse);
        const int y = downward ? downZoneY : upZoneY;
        const bool latches = downward ? c.downLatches : c.upLatches;
        const QString fired = downward ? QStringLiteral("down:D") : QStringLiteral("up:U");
        const int outer = downward ? key::down : key::up;

        rig.press(keyX, y);
        EXPECT_EQ(rig.k.state, outer);
        // A momentary position has fired nothing yet at this point; its one call comes with the
        // release below.
        EXPECT_EQ(rig.calls, latches ? QStringList{fired} : QStringList{});
        rig.release(keyX, y);
        if (latches) {
            EXPECT_EQ(rig.k.state, outer);
            rig.press(keyX, y); // back to the middle: leaving a latching position fires nothing
        }
        // Both kinds end in the middle after exactly one call: the latching key by its second
        // press, the momentary one by its release.
        EXPECT_EQ(rig.k.state, key::middle);
        EXPECT_EQ(rig.calls, QStringList{fired}) << "pulse " << c.pulse << (downward ? " down" : " up");
        ASSERT_EQ(rig.statesSeen.size(), 1u);
        EXPECT_EQ(rig.statesSeen[0], outer); // the action sees the position it enters or leaves
    }
}

INSTANTIATE_TEST_SUITE_P(Pulses, PulseTable,
                         ::testing::Values(PulseCase{0, true, true}, PulseCase{1, false, true},
                                           PulseCase{2, true, false}, PulseCase{3, false, false}));

// The release only has to land on the key. Which action fires follows from the state the key is
// in, here down, and not from the zone under the pointer.
TEST(Key, MomentaryKeyDraggedToItsOtherZoneFiresTheActionOfItsPosition)
{
    KeyRig rig;
    setUp(rig, 2, 3);
    rig.press(keyX, downZoneY);
    rig.release(keyX, upZoneY);
    EXPECT_EQ(rig.k.state, key::middle);
    EXPECT_EQ(rig.calls, QStringList{QStringLiteral("down:D")});
}

TEST(Key, MomentaryKeyReleasedElsewhereStaysOutUntilPressedAgain)
{
    KeyRig rig;
    setUp(rig, 2, 3);
    rig.press(keyX, downZoneY);
    // No key lies under (300, 300), so the release reaches none and the momentary key keeps its
    // state, its picture and its unfired action.
    rig.release(300, 300);
    EXPECT_EQ(rig.k.state, key::down);
    // Copies of a pixmap share their cacheKey, so equal keys show that the item holds this very
    // picture without comparing pixels.
    EXPECT_EQ(rig.k.image->pixmap().cacheKey(), rig.images.keyDown[3].cacheKey());
    EXPECT_TRUE(rig.calls.isEmpty());
    rig.press(keyX, upZoneY); // any active zone
    EXPECT_EQ(rig.k.state, key::middle);
    EXPECT_EQ(rig.calls, QStringList{QStringLiteral("down:D")});
    EXPECT_EQ(rig.k.image->pixmap().cacheKey(), rig.images.keyOff[3].cacheKey());
}

// Pulse 2 gives the two halves different timing: RUN latches and fires on the press, STEP springs
// back and fires on the release.
TEST(Key, RunStepKeyRunsAtOnceAndStepsOnRelease)
{
    KeyRig rig;
    setUp(rig, 2, 2);
    rig.k.set_labelDown(QStringLiteral("RUN"));
    rig.k.set_labelUp(QStringLiteral("STEP"));
    rig.press(keyX, downZoneY);
    EXPECT_EQ(rig.calls, QStringList{QStringLiteral("down:RUN")});
    rig.release(keyX, downZoneY);
    EXPECT_EQ(rig.k.state, key::down);
    rig.press(keyX, downZoneY); // back to the middle, nothing fired
    rig.calls.clear();
    rig.press(keyX, upZoneY);
    EXPECT_TRUE(rig.calls.isEmpty());
    rig.release(keyX, upZoneY);
    EXPECT_EQ(rig.calls, QStringList{QStringLiteral("up:STEP")});
    EXPECT_EQ(rig.k.state, key::middle);
}

// return_to_middle differs from a release: with pulse 3 a release from down would fire the down
// action, while this call moves the key silently.
TEST(Key, SwitchOffInTheMiddleAndReturnToMiddleFireNothing)
{
    KeyRig rig;
    setUp(rig, 2, 3);
    rig.k.switch_off();
    rig.k.switch_down(); // pulse 3: nothing on entering
    rig.k.return_to_middle();
    EXPECT_EQ(rig.k.state, key::middle);
    EXPECT_TRUE(rig.calls.isEmpty());
}

// Offsets count from the image's top at 50: the lower label starts 43 below it and the upper one
// ends 10 below it, both centred on x 110.
TEST(Key, LabelsSitAboveAndBelowTheKeyAndFeedTheAction)
{
    KeyRig rig;
    setUp(rig, 2, 0);
    rig.k.set_labelDown(QStringLiteral("LOAD PRG"));
    const QRectF below = rig.k.labelD->sceneBoundingRect();
    EXPECT_NEAR(below.top(), 50 + 43, 0.5);
    EXPECT_NEAR(below.center().x(), 110, 0.5);
    const QRectF above = rig.k.labelU->sceneBoundingRect();
    EXPECT_NEAR(above.bottom(), 50 + 10, 0.5);
    EXPECT_NEAR(above.center().x(), 110, 0.5);
    EXPECT_LE(below.width(), rig.k.lwidth + 0.5); // wrapped at the row's key spacing
    rig.press(keyX, downZoneY);
    // The action gets the label as it was set, with its single space, however the text is broken
    // for display.
    EXPECT_EQ(rig.calls, QStringList{QStringLiteral("down:LOAD PRG")});
}

TEST(Key, SetColorShowsTheMiddleImageOfTheNewColour)
{
    KeyRig rig;
    rig.k.set_color(1);
    EXPECT_EQ(rig.k.image->pixmap().cacheKey(), rig.images.keyOff[1].cacheKey());
    EXPECT_EQ(rig.k.image->pos(), QPointF(100, 50));
}

// Sixteen keys 23 pixels apart, the first image at (90, 40). The row itself gives its keys the
// action name "stub", so that is the one name bound here.
struct DataRowRig {
    DataRowRig()
    {
        actions.bind(QStringLiteral("stub"), [this](const QString& label) { stubCalls << label; });
    }
    QGraphicsScene scene;
    PanelImages images = PanelImages::blank();
    PanelStyle style;
    ActionTable actions;
    QStringList stubCalls;
    keyBar row{90, 35, 23, 16, 2, QStringLiteral("DATA/BREAK"), &scene, images, style, actions};
};

TEST(KeyBar, SetAndGetKeysReadLeftmostKeyAsMostSignificant)
{
    DataRowRig rig;
    rig.row.set_keys(0);
    // The keys already stand in the middle, so setting 0 moves none and fires nothing.
    EXPECT_TRUE(rig.stubCalls.isEmpty());
    rig.row.set_keys(65535);
    // Every key goes down once and fires on entering, starting from the leftmost.
    EXPECT_EQ(rig.stubCalls.size(), 16);
    EXPECT_EQ(rig.stubCalls.first(), QStringLiteral("0"));
    EXPECT_EQ(rig.row.get_keys(), 65535);
    rig.row.set_keys(0);
    EXPECT_EQ(rig.row.get_keys(), 0);
    for (const auto& k : rig.row.bank)
        EXPECT_EQ(k->state, key::middle);
    // 0x1234 is 0001 0010 0011 0100 in binary, so keys 3, 6, 10, 11 and 13 go down, counting from
    // 0 at the left.
    rig.row.set_keys(0x1234);
    EXPECT_EQ(rig.row.get_keys(), 0x1234);
    rig.row.set_keys(0);
    // The point is 10 across and 30 down from the key's corner, inside its down zone. Key 0 of 16
    // is the top bit, 2 to the 15th, or 32768.
    keysPressed({&rig.row}, 90 + 10, 35 + 5 + 30); // the key labelled "0"
    EXPECT_EQ(rig.row.get_keys(), 32768);
    EXPECT_EQ(rig.stubCalls.last(), QStringLiteral("0"));
}

// The row spans x 90 to 455, as the last key starts at 90 + 23 * 15 = 435 and is 20 wide. The rule
// breaks for the caption 40 pixels either side of the midpoint 272.5, giving the ends 232.5 and
// 312.5.
TEST(KeyBar, PlacesKeysAndCaptionLines)
{
    DataRowRig rig;
    for (int i = 0; i < 16; ++i) {
        const key& k = *rig.row.bank[i];
        EXPECT_EQ(k.image->pos(), QPointF(90 + 23 * i, 40));
        EXPECT_EQ(k.labelDown, QString::number(i));
        EXPECT_EQ(k.ways, 1);
        EXPECT_EQ(k.pulse, 0);
        EXPECT_EQ(k.doDown, QStringLiteral("stub"));
    }
    std::vector<QLineF> lines;
    QGraphicsSimpleTextItem* caption = nullptr;
    for (QGraphicsItem* item : rig.scene.items()) {
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item))
            lines.push_back(line->line());
        if (auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item))
            caption = text;
    }
    ASSERT_EQ(lines.size(), 2u);
    // Searching for each line keeps the test independent of the order in which the scene lists its
    // items.
    const auto has = [&](QLineF l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has(QLineF(90, 35, 232.5, 35)));
    EXPECT_TRUE(has(QLineF(312.5, 35, 455, 35)));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("DATA/BREAK"));
    EXPECT_NEAR(caption->sceneBoundingRect().center().x(), 272, 0.5);
    EXPECT_NEAR(caption->sceneBoundingRect().center().y(), 33, 0.5);
}

TEST(SwitchGroups, PressMovesOnlyTheKeyUnderThePointerAcrossRows)
{
    DataRowRig rig;
    keyBar address{185, 105, 23, 8, 2, QStringLiteral("ADDRESS"), &rig.scene, rig.images, rig.style, rig.actions};
    const std::vector<keyBar*> group{&rig.row, &address};
    // Key 7 is the last of eight, the lowest bit, so the row reads 1. The point's y of 140 lies
    // far below the DATA row's keys.
    keysPressed(group, 185 + 23 * 7 + 10, 110 + 30); // ADDRESS key 7
    EXPECT_EQ(address.get_keys(), 1);
    EXPECT_EQ(rig.row.get_keys(), 0);
    keysReleased(group, 185 + 23 * 7 + 10, 110 + 30); // latching: a release changes nothing
    EXPECT_EQ(address.get_keys(), 1);
    keysPressed(group, 185 + 23 * 7 + 10, 110 + 30);
    EXPECT_EQ(address.get_keys(), 0);
    // Two presses, one call: the second press leaves a latching position and fires nothing.
    EXPECT_EQ(rig.stubCalls, QStringList{QStringLiteral("7")});
}

// Calling an unbound name is allowed and silent, so a key may carry an action name that has no
// handler.
TEST(ActionTable, UnboundNameDoesNothing)
{
    ActionTable actions;
    int calls = 0;
    actions.bind(QStringLiteral("a"), [&](const QString&) { ++calls; });
    actions.call(QStringLiteral("b"), QString());
    actions.call(QStringLiteral("a"), QString());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(actions.has(QStringLiteral("b")));
}

} // namespace
