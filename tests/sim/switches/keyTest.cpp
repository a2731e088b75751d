// One key and one row on their own: hit zones, the pulse table, rows read and set as numbers,
// press/drag/release through the group handlers, the action table and the keys' notices.

#include "switches/actionTable.h"
#include "switches/key.h"
#include "switches/keyBar.h"
#include "switches/switchGroups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a picture of a key is told, and where the paddle stood when it was told.
struct NoticeLog : KeyObserver {
    struct Notice {
        const key* changed;
        Change change;
        int paddle;
    };
    void keyChanged(const key& changed, Change change) override
    {
        seen.push_back({&changed, change, changed.paddle()});
    }
    std::vector<Notice> seen;
};

// A key panel with one two-way key at (100, 50) whose actions are recorded.
struct KeyRig {
    KeyRig()
    {
        for (const char* name : {"up", "down", "stub"})
            actions.bind(name, [this, name](const std::string& label) {
                calls.push_back(name + (':' + label));
                statesSeen.push_back(k.state);
            });
    }
    void press(int px, int py) { keysPressed(group, px, py); }
    void release(int px, int py) { keysReleased(group, px, py); }

    ActionTable actions;
    std::vector<std::string> calls;
    std::vector<int> statesSeen;
    keyBar bar{100, 45, 30, 1, 3, "", actions};
    key& k = *bar.bank[0];
    std::vector<keyBar*> group{&bar};
};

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

using Calls = std::vector<std::string>;

struct ZoneCase {
    int px, py;
    int ways;
    int expected; // state after one press from the middle
};

class HitZone : public ::testing::TestWithParam<ZoneCase> {};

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

constexpr int downZoneY = 85, upZoneY = 60, keyX = 110;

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
        const std::string fired = downward ? "down:D" : "up:U";
        const int outer = downward ? key::down : key::up;

        rig.press(keyX, y);
        EXPECT_EQ(rig.k.state, outer);
        EXPECT_EQ(rig.k.isMomentary(), !latches);
        EXPECT_EQ(rig.calls, latches ? Calls{fired} : Calls{});
        rig.release(keyX, y);
        if (latches) {
            EXPECT_EQ(rig.k.state, outer);
            rig.press(keyX, y); // back to the middle: leaving a latching position fires nothing
        }
        EXPECT_EQ(rig.k.state, key::middle);
        EXPECT_EQ(rig.calls, Calls{fired}) << "pulse " << c.pulse << (downward ? " down" : " up");
        ASSERT_EQ(rig.statesSeen.size(), 1u);
        EXPECT_EQ(rig.statesSeen[0], outer); // the action sees the position it enters or leaves
    }
}

INSTANTIATE_TEST_SUITE_P(Pulses, PulseTable,
                         ::testing::Values(PulseCase{0, true, true}, PulseCase{1, false, true},
                                           PulseCase{2, true, false}, PulseCase{3, false, false}));

TEST(Key, MomentaryKeyDraggedToItsOtherZoneFiresTheActionOfItsPosition)
{
    KeyRig rig;
    setUp(rig, 2, 3);
    rig.press(keyX, downZoneY);
    rig.release(keyX, upZoneY);
    EXPECT_EQ(rig.k.state, key::middle);
    EXPECT_EQ(rig.calls, Calls{"down:D"});
}

TEST(Key, MomentaryKeyReleasedElsewhereStaysOutUntilPressedAgain)
{
    KeyRig rig;
    setUp(rig, 2, 3);
    rig.press(keyX, downZoneY);
    rig.release(300, 300);
    EXPECT_EQ(rig.k.state, key::down);
    EXPECT_EQ(rig.k.paddle(), key::down);
    EXPECT_TRUE(rig.calls.empty());
    rig.press(keyX, upZoneY); // any active zone
    EXPECT_EQ(rig.k.state, key::middle);
    EXPECT_EQ(rig.k.paddle(), key::middle);
    EXPECT_EQ(rig.calls, Calls{"down:D"});
}

TEST(Key, RunStepKeyRunsAtOnceAndStepsOnRelease)
{
    KeyRig rig;
    setUp(rig, 2, 2);
    rig.k.set_labelDown("RUN");
    rig.k.set_labelUp("STEP");
    rig.press(keyX, downZoneY);
    EXPECT_EQ(rig.calls, Calls{"down:RUN"});
    rig.release(keyX, downZoneY);
    EXPECT_EQ(rig.k.state, key::down);
    rig.press(keyX, downZoneY); // back to the middle, nothing fired
    rig.calls.clear();
    rig.press(keyX, upZoneY);
    EXPECT_TRUE(rig.calls.empty());
    rig.release(keyX, upZoneY);
    EXPECT_EQ(rig.calls, Calls{"up:STEP"});
    EXPECT_EQ(rig.k.state, key::middle);
}

TEST(Key, SwitchOffInTheMiddleAndReturnToMiddleFireNothing)
{
    KeyRig rig;
    setUp(rig, 2, 3);
    rig.k.switch_off();
    rig.k.switch_down(); // pulse 3: nothing on entering
    rig.k.return_to_middle();
    EXPECT_EQ(rig.k.state, key::middle);
    EXPECT_TRUE(rig.calls.empty());
}

TEST(Key, TheActionIsGivenTheLabelOfItsPositionAsItStandsThen)
{
    KeyRig rig;
    setUp(rig, 2, 0);
    rig.k.set_labelDown("LOAD PRG");
    rig.press(keyX, downZoneY);
    rig.k.set_labelUp("\xC3\x84"); // a label in UTF-8 reaches the action byte for byte
    rig.press(keyX, downZoneY);
    rig.press(keyX, upZoneY);
    EXPECT_EQ(rig.calls, (Calls{"down:LOAD PRG", "up:\xC3\x84"}));
}

// ---- notices --------------------------------------------------------------------------

TEST(KeyNotices, EachChangeIsToldOnceNamingTheKey)
{
    KeyRig rig;
    setUp(rig, 2, 3);
    NoticeLog log;
    rig.k.watch(&log);
    rig.press(keyX, downZoneY);
    rig.release(keyX, downZoneY);
    rig.k.set_labelUp("BIN");
    rig.k.set_color(4);
    ASSERT_EQ(log.seen.size(), 4u);
    for (const auto& notice : log.seen)
        EXPECT_EQ(notice.changed, &rig.k);
    EXPECT_EQ(log.seen[0].change, KeyObserver::Change::position);
    EXPECT_EQ(log.seen[0].paddle, key::down);
    EXPECT_EQ(log.seen[1].change, KeyObserver::Change::position);
    EXPECT_EQ(log.seen[1].paddle, key::middle);
    EXPECT_EQ(log.seen[2].change, KeyObserver::Change::labels);
    EXPECT_EQ(log.seen[3].change, KeyObserver::Change::colour);
}

TEST(KeyNotices, AKeyThatStaysWhereItIsTellsNothing)
{
    KeyRig rig;
    setUp(rig, 2, 0);
    NoticeLog log;
    rig.k.watch(&log);
    rig.k.switch_off();
    rig.k.return_to_middle();
    rig.k.switch_down();
    rig.k.switch_down(); // fires again, but the paddle does not move
    EXPECT_EQ(rig.calls, (Calls{"down:D", "down:D"}));
    EXPECT_EQ(log.seen.size(), 1u);
    rig.k.watch(nullptr);
    rig.k.switch_off();
    EXPECT_EQ(log.seen.size(), 1u);
}

// The paddle is back in the middle before the action of the position being left runs, while
// the key still counts as there: what the action (and a wait inside it) sees.
TEST(KeyNotices, APositionBeingLeftShowsTheMiddleWhileItsActionRuns)
{
    KeyRig rig;
    setUp(rig, 2, 3);
    int stateInAction = -1, paddleInAction = -1;
    rig.actions.bind("up", [&](const std::string&) {
        stateInAction = rig.k.state;
        paddleInAction = rig.k.paddle();
    });
    rig.press(keyX, upZoneY);
    rig.release(keyX, upZoneY);
    EXPECT_EQ(stateInAction, key::up);
    EXPECT_EQ(paddleInAction, key::middle);
    EXPECT_EQ(rig.k.state, key::middle);
}

// ---- rows -----------------------------------------------------------------------------

struct DataRowRig {
    DataRowRig()
    {
        actions.bind("stub", [this](const std::string& label) { stubCalls.push_back(label); });
    }
    ActionTable actions;
    std::vector<std::string> stubCalls;
    keyBar row{90, 35, 23, 16, 2, "DATA/BREAK", actions};
};

TEST(KeyBar, SetAndGetKeysReadLeftmostKeyAsMostSignificant)
{
    DataRowRig rig;
    rig.row.set_keys(0);
    EXPECT_TRUE(rig.stubCalls.empty());
    rig.row.set_keys(65535);
    EXPECT_EQ(rig.stubCalls.size(), 16u);
    EXPECT_EQ(rig.stubCalls.front(), "0");
    EXPECT_EQ(rig.row.get_keys(), 65535);
    rig.row.set_keys(0);
    EXPECT_EQ(rig.row.get_keys(), 0);
    for (const auto& k : rig.row.bank)
        EXPECT_EQ(k->state, key::middle);
    rig.row.set_keys(0x1234);
    EXPECT_EQ(rig.row.get_keys(), 0x1234);
    rig.row.set_keys(0);
    keysPressed({&rig.row}, 90 + 10, 35 + 5 + 30); // the key labelled "0"
    EXPECT_EQ(rig.row.get_keys(), 32768);
    EXPECT_EQ(rig.stubCalls.back(), "0");
}

TEST(KeyBar, PlacesKeysAndSizesItsCaption)
{
    DataRowRig rig;
    ASSERT_EQ(rig.row.bank.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const key& k = *rig.row.bank[i];
        EXPECT_EQ(k.x, 90 + 23 * i);
        EXPECT_EQ(k.y, 40);
        EXPECT_EQ(k.labelDown, std::to_string(i));
        EXPECT_EQ(k.labelUp, "");
        EXPECT_EQ(k.lwidth, 23);
        EXPECT_EQ(k.ways, 1);
        EXPECT_EQ(k.pulse, 0);
        EXPECT_EQ(k.doDown, "stub");
        EXPECT_EQ(k.color, 2);
    }
    EXPECT_EQ(rig.row.labelLength, 80); // ten characters of eight pixels
    // From the first key's left edge to the last key's right edge, less the caption.
    EXPECT_EQ(rig.row.lineLength, 15 * 23 + 20 - 80);
}

TEST(SwitchGroups, PressMovesOnlyTheKeyUnderThePointerAcrossRows)
{
    DataRowRig rig;
    keyBar address{185, 105, 23, 8, 2, "ADDRESS", rig.actions};
    const std::vector<keyBar*> group{&rig.row, &address};
    keysPressed(group, 185 + 23 * 7 + 10, 110 + 30); // ADDRESS key 7
    EXPECT_EQ(address.get_keys(), 1);
    EXPECT_EQ(rig.row.get_keys(), 0);
    keysReleased(group, 185 + 23 * 7 + 10, 110 + 30); // latching: a release changes nothing
    EXPECT_EQ(address.get_keys(), 1);
    keysPressed(group, 185 + 23 * 7 + 10, 110 + 30);
    EXPECT_EQ(address.get_keys(), 0);
    EXPECT_EQ(rig.stubCalls, Calls{"7"});
}

TEST(ActionTable, UnboundNameDoesNothing)
{
    ActionTable actions;
    int calls = 0;
    actions.bind("a", [&](const std::string&) { ++calls; });
    actions.call("b", "");
    actions.call("a", "");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(actions.has("b"));
    EXPECT_TRUE(actions.has("a"));
}

TEST(ActionTable, AnActionMayRebindItsOwnName)
{
    ActionTable actions;
    std::vector<std::string> seen;
    actions.bind("a", [&](const std::string& label) {
        seen.push_back("first " + label);
        actions.bind("a", [&](const std::string& again) { seen.push_back("second " + again); });
    });
    actions.call("a", "x");
    actions.call("a", "y");
    EXPECT_EQ(seen, (Calls{"first x", "second y"}));
}

} // namespace
