// The keys as drawn: each key's image, labels and row caption, kept up to date from the keys'
// notices.

#include "machine/wrappedText.h"
#include "panel/keyPicture.h"
#include "switches/actionTable.h"
#include "switches/keyBar.h"
#include "switches/switchGroups.h"

#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One two-way key at (100, 50) on a canvas, with the picture that shows it; its actions are
// recorded.
struct KeyRig {
    KeyRig()
    {
        // Each call is noted as name, colon, label, such as "down:D". The inner brackets build a
        // std::string first; adding the character straight to name would only move the pointer.
        for (const char* name : {"up", "down", "stub"})
            actions.bind(name, [this, name](const std::string& label) { calls.push_back(name + (':' + label)); });
    }
    // Calls the group functions directly, so these tests need no widget or mouse events.
    void press(int px, int py) { keysPressed(group, px, py); }
    void release(int px, int py) { keysReleased(group, px, py); }

    QGraphicsScene scene;
    PanelImages images = PanelImages::blank();
    PanelStyle style;
    ActionTable actions;
    std::vector<std::string> calls;
    // The row's y is 45 and its key sits 5 px lower, hence the key at y = 50. The colour is 3,
    // which is the index into the images used below.
    keyBar bar{100, 45, 30, 1, 3, "", actions};
    key& k = *bar.bank[0];
    std::vector<keyBar*> group{&bar};
    // Comes after the scene, images, style and bar it is built on, and so is also destroyed before
    // them.
    KeyBarPicture picture{bar, &scene, images, style};
    const KeyPicture& shown = *picture.of(k);
};

// Changes the key after its picture exists, so the labels can only reach the picture through the
// key's notices.
KeyRig& setUp(KeyRig& rig, int ways, int pulse)
{
    rig.k.ways = ways;
    rig.k.pulse = pulse;
    rig.k.doUp = "up";
    rig.k.doDown = "down";
    rig.k.set_labelUp("U");
    rig.k.set_labelDown("D");
    return rig;
}

// Points inside the key at (100, 50): 10 px in from its left edge, with the up point 10 px and the
// down point 35 px below its top.
constexpr int downZoneY = 85, upZoneY = 60, keyX = 110;

TEST(KeyPicture, MomentaryKeyReleasedElsewhereStaysOutUntilPressedAgain)
{
    KeyRig rig;
    setUp(rig, 2, 3);
    rig.press(keyX, downZoneY);
    rig.release(300, 300);
    EXPECT_EQ(rig.k.state, key::down);
    EXPECT_EQ(rig.shown.image->pixmap().cacheKey(), rig.images.keyDown[3].cacheKey());
    EXPECT_TRUE(rig.calls.empty());
    rig.press(keyX, upZoneY); // any active zone
    EXPECT_EQ(rig.k.state, key::middle);
    // The press was in the up zone, but the action run is that of the down position the key was
    // leaving.
    EXPECT_EQ(rig.calls, std::vector<std::string>{"down:D"});
    EXPECT_EQ(rig.shown.image->pixmap().cacheKey(), rig.images.keyOff[3].cacheKey());
}

// The picture is back in the middle before the action of the position being left runs, as
// the key's paddle is: a wait inside that action shows the key at rest.
TEST(KeyPicture, ShowsTheMiddleWhileAMomentaryPositionsActionRuns)
{
    KeyRig rig;
    setUp(rig, 2, 3);
    qint64 shownDuringAction = 0;
    // Takes its sample from inside the action, the only moment at which the order of redrawing and
    // acting can be seen.
    rig.actions.bind("up", [&](const std::string&) { shownDuringAction = rig.shown.image->pixmap().cacheKey(); });
    rig.press(keyX, upZoneY);
    EXPECT_EQ(rig.shown.image->pixmap().cacheKey(), rig.images.keyUp[3].cacheKey());
    rig.release(keyX, upZoneY);
    EXPECT_EQ(shownDuringAction, rig.images.keyOff[3].cacheKey());
}

TEST(KeyPicture, LabelsSitAboveAndBelowTheKeyAndFeedTheAction)
{
    KeyRig rig;
    // Pulse 0 latches, so the press at the end fires the action with no release.
    setUp(rig, 2, 0);
    rig.k.set_labelDown("LOAD PRG");
    EXPECT_EQ(rig.shown.labelD->text(), QStringLiteral("LOAD PRG"));
    const QRectF below = rig.shown.labelD->sceneBoundingRect();
    // Measured from the key's top at y = 50: the lower label starts 43 px down and the upper one
    // ends 10 px down. Both are centred on x = 110.
    EXPECT_NEAR(below.top(), 50 + 43, 0.5);
    EXPECT_NEAR(below.center().x(), 110, 0.5);
    const QRectF above = rig.shown.labelU->sceneBoundingRect();
    EXPECT_NEAR(above.bottom(), 50 + 10, 0.5);
    EXPECT_NEAR(above.center().x(), 110, 0.5);
    EXPECT_LE(below.width(), rig.k.lwidth + 0.5); // wrapped at the row's key spacing
    rig.press(keyX, downZoneY);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"down:LOAD PRG"});
}

TEST(KeyPicture, SetColorShowsTheMiddleImageOfTheNewColour)
{
    KeyRig rig;
    // The key was built in colour 3; the picture must change its image at once and stay in its
    // place.
    rig.k.set_color(1);
    EXPECT_EQ(rig.shown.image->pixmap().cacheKey(), rig.images.keyOff[1].cacheKey());
    EXPECT_EQ(rig.shown.image->pos(), QPointF(100, 50));
}

TEST(KeyPicture, ALabelInUtf8ShowsAsItsCharacters)
{
    KeyRig rig;
    // The literal is split because a hex escape takes in as many hex digits as follow, and B is
    // one of them.
    rig.k.set_labelUp("\xC3\x84" "B"); // A with diaeresis, then B
    EXPECT_EQ(rig.shown.labelU->text(), QString(QChar(0xC4)) + QLatin1Char('B'));
}

struct DataRowRig {
    QGraphicsScene scene;
    PanelImages images = PanelImages::blank();
    PanelStyle style;
    ActionTable actions;
    keyBar row{90, 35, 23, 16, 2, "DATA/BREAK", actions};
    KeyBarPicture picture{row, &scene, images, style};
};

TEST(KeyBarPicture, PlacesKeysAndCaptionLines)
{
    DataRowRig rig;
    ASSERT_EQ(rig.picture.keys.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const KeyPicture& k = *rig.picture.keys[i];
        EXPECT_EQ(&k.shown(), rig.row.bank[i].get());
        // Steps of 23 px from x = 90 put the last key at 90 + 23 * 15 = 435.
        EXPECT_EQ(k.image->pos(), QPointF(90 + 23 * i, 40));
        EXPECT_EQ(k.labelD->text(), QString::number(i));
        EXPECT_EQ(k.labelU->text(), QString());
    }
    std::vector<QLineF> lines;
    QGraphicsSimpleTextItem* caption = nullptr;
    // The picture's lines and caption are found through the scene, by item type.
    for (QGraphicsItem* item : rig.scene.items()) {
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item))
            lines.push_back(line->line());
        if (auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item))
            caption = text;
    }
    ASSERT_EQ(lines.size(), 2u);
    // Looks for a line by its ends, since the order in which the scene lists its items does not
    // matter here.
    const auto has = [&](QLineF l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    // The two lines span the row from 90 to 455 and leave an 80 px gap from 232.5 to 312.5 for the
    // caption, whose centre lies in the middle of it.
    EXPECT_TRUE(has(QLineF(90, 35, 232.5, 35)));
    EXPECT_TRUE(has(QLineF(312.5, 35, 455, 35)));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("DATA/BREAK"));
    EXPECT_NEAR(caption->sceneBoundingRect().center().x(), 272, 0.5);
    EXPECT_NEAR(caption->sceneBoundingRect().center().y(), 33, 0.5);
}

TEST(KeyBarPicture, ARowSetAsANumberShowsEachKeyDownOrInTheMiddle)
{
    DataRowRig rig;
    // Key i stands for bit i: 0x8001 is 32768 + 1, so only keys 15 and 0 go down. Testing both
    // ends would show up a reversed or shifted row.
    rig.row.set_keys(0x8001);
    for (int i = 0; i < 16; ++i) {
        const bool down = i == 0 || i == 15;
        EXPECT_EQ(rig.picture.keys[i]->image->pixmap().cacheKey(),
                  (down ? rig.images.keyDown[2] : rig.images.keyOff[2]).cacheKey())
            << "key " << i;
    }
}

} // namespace
