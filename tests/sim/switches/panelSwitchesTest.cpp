// The key panel and the OPER keypad as a pointer reaches them: which key a press at (x, y)
// moves, which positions latch and which spring back, and the action each position fires
// with its label; and the key panel as the machine's switches.

#include "switches/actionTable.h"
#include "switches/keyPanel.h"
#include "switches/keypadSwitches.h"
#include "switches/switchGroups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A call to an unbound name is silently ignored, so an action missing from this list would never
// show up in the recorded calls. A new action on either board has to be added here.
const char* const actionNames[] = {
    "stub",        "set_break",    "clr_memory",   "clr_registers", "load_program", "ptr_load",    "store_data",
    "switch_dec",  "switch_bin",   "clr_Addkeys",  "inc_Addkeys",   "clr_Datakeys", "set_Datakeys", "keypad",
};

// Both panels on one action table that records every call as "name:label".
struct Boards {
    Boards()
    {
        // The colon is joined to the label first, which makes a std::string that the plain C name
        // can then be put in front of: "store_data" with "MEM" is recorded as "store_data:MEM".
        for (const char* name : actionNames)
            actions.bind(name, [this, name](const std::string& label) { calls.push_back(name + (':' + label)); });
    }
    // Declared ahead of both boards, which are constructed with a reference to it or its address
    // and so need it to exist first.
    ActionTable actions;
    std::vector<std::string> calls;
    KeyPanel panel{actions};
    KeypadSwitches keypad{actions};
};

enum class Board { keyPanel, keypad };

// The row numbers in the case tables are indexes into the vector returned here, so reordering a
// board's rows means renumbering the cases.
const std::vector<keyBar*>& rowsOf(Boards& b, Board board)
{
    return board == Board::keyPanel ? b.panel.keygroups : b.keypad.operkeygroups;
}

// Goes through the board's own entry point, so the tests cover the way from a pointer position to
// a key and not just the key.
void pressOn(Boards& b, Board board, int px, int py)
{
    if (board == Board::keyPanel)
        b.panel.press(px, py);
    else
        b.keypad.press(px, py);
}

void releaseOn(Boards& b, Board board, int px, int py)
{
    if (board == Board::keyPanel)
        b.panel.release(px, py);
    else
        b.keypad.release(px, py);
}

// No real row or index is negative, so a case marked with this matches no key in the loops below.
constexpr int none = -1;

// The zone counts only when a key is reached; cases with none carry lower merely to fill the
// field.
struct HitCase {
    const char* name;
    Board board;
    int px, py;
    int row, index; // the key reached, or none
    key::Zone zone;
};

using enum key::Zone;

// A key placed at (x, y) answers from x + 1 to x + 19, its upper half from y + 1 to y + 25 and its
// lower half from y + 26 to y + 49. The last DATA/BREAK key stands at 90 + 23 * 15 = 435 and y =
// 40, so its bottom-right pixel is (454, 89). The next key starts 23 pixels on, which leaves a gap
// that belongs to neither.
const HitCase hitCases[] = {
    // The key panel's rows, each by its first and last key.
    {"DATA/BREAK first", Board::keyPanel, 100, 70, 0, 0, lower},
    {"DATA/BREAK first, its lower half's top-left pixel", Board::keyPanel, 91, 66, 0, 0, lower},
    {"DATA/BREAK first, its right-hand column", Board::keyPanel, 109, 70, 0, 0, lower},
    {"DATA/BREAK last, its bottom-right pixel", Board::keyPanel, 454, 89, 0, 15, lower},
    {"CLR/FFFF up", Board::keyPanel, 480, 45, 1, 0, upper},
    {"CLR/FFFF down", Board::keyPanel, 480, 80, 1, 0, lower},
    {"ADDRESS first", Board::keyPanel, 195, 140, 2, 0, lower},
    {"ADDRESS last", Board::keyPanel, 356, 140, 2, 7, lower},
    {"CLR/INC up", Board::keyPanel, 390, 115, 3, 0, upper},
    {"DEC/BIN down", Board::keyPanel, 155, 210, 4, 0, lower},
    {"SEL REG first", Board::keyPanel, 195, 210, 5, 0, lower},
    {"SEL REG last", Board::keyPanel, 264, 210, 5, 3, lower},
    {"LOAD first, up", Board::keyPanel, 305, 190, 6, 0, upper},
    {"LOAD last, down", Board::keyPanel, 335, 220, 6, 1, lower},
    {"PROG first, its top-left pixel", Board::keyPanel, 381, 181, 7, 0, upper},
    {"PROG first, the upper half's last row", Board::keyPanel, 390, 205, 7, 0, upper},
    {"PROG first, the lower half's first row", Board::keyPanel, 390, 206, 7, 0, lower},
    {"PROG last, its bottom-right pixel", Board::keyPanel, 489, 229, 7, 3, lower},
    // Edges, gaps and the rest of the panel.
    {"DATA/BREAK first, its left-hand column", Board::keyPanel, 90, 70, none, none, lower},
    {"DATA/BREAK first, its top row", Board::keyPanel, 100, 40, none, none, lower},
    {"DATA/BREAK first, the row below it", Board::keyPanel, 100, 90, none, none, lower},
    {"a one-way key's upper half", Board::keyPanel, 100, 50, none, none, lower},
    {"between DATA/BREAK 0 and 1", Board::keyPanel, 111, 70, none, none, lower},
    {"DATA/BREAK 1, its left-hand column", Board::keyPanel, 113, 70, none, none, lower},
    {"between LOAD and PROG", Board::keyPanel, 360, 200, none, none, lower},
    {"on the logo", Board::keyPanel, 90, 140, none, none, lower},
    {"off the canvas", Board::keyPanel, -5, -5, none, none, lower},
    // The keypad's two rows.
    {"keypad row 0 first, up", Board::keypad, 40, 30, 0, 0, upper},
    {"keypad row 0 last, down", Board::keypad, 109, 60, 0, 3, lower},
    {"keypad row 1 first, up", Board::keypad, 40, 90, 1, 0, upper},
    {"keypad row 1 last, its bottom-right pixel", Board::keypad, 118, 129, 1, 3, lower},
    {"between the keypad's rows", Board::keypad, 40, 78, none, none, lower},
    {"between keypad keys 0 and 1", Board::keypad, 52, 40, none, none, lower},
    {"the keypad's read-out", Board::keypad, 100, 140, none, none, lower},
};

TEST(PanelHits, APressReachesTheKeyUnderThePointerAndOnlyThat)
{
    for (const HitCase& c : hitCases) {
        SCOPED_TRACE(c.name);
        // Fresh boards for each case, because a key left out by an earlier press would go back to
        // the middle instead of moving out.
        Boards b;
        const std::vector<keyBar*>& rows = rowsOf(b, c.board);
        // Looks the key up without moving it; had it moved the key, the press below would not end
        // in the expected outer position.
        const std::optional<KeyHit> hit = keyAt(rows, c.px, c.py);
        if (c.row == none) {
            EXPECT_FALSE(hit.has_value());
        } else {
            ASSERT_TRUE(hit.has_value());
            // Compared by address, since neighbouring keys in a row can be alike in all but their
            // place.
            EXPECT_EQ(hit->reached, rows[c.row]->bank[c.index].get());
            EXPECT_EQ(hit->zone, c.zone);
        }

        // The press itself moves that key and no other.
        pressOn(b, c.board, c.px, c.py);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t i = 0; i < rows[r]->bank.size(); ++i) {
                // The indexes are cast to int because the case may hold -1, which a comparison
                // with an unsigned index would turn into a huge number.
                const bool reached = static_cast<int>(r) == c.row && static_cast<int>(i) == c.index;
                // All keys start in the middle, so one press puts the reached key up or down
                // according to the half, and the rest must still be in the middle.
                const int expected = !reached ? key::middle : c.zone == upper ? key::up : key::down;
                EXPECT_EQ(rows[r]->bank[i]->state, expected) << "row " << r << " key " << i;
            }
    }
}

// One outer position of one key: where it is, whether it stays when released, and the single call
// it must make in the recorded form.
struct FlickCase {
    const char* name;
    Board board;
    int row, index;
    key::Zone zone;
    bool latches;
    const char* fires; // "action:label"
};

// Every outer position of every key that does more than count, and a counting key or two.
const FlickCase flickCases[] = {
    {"a DATA/BREAK key", Board::keyPanel, 0, 0, lower, true, "stub:0"},
    {"FFFF", Board::keyPanel, 1, 0, lower, false, "set_Datakeys:FFFF"},
    {"CLR the data row", Board::keyPanel, 1, 0, upper, false, "clr_Datakeys:CLR"},
    {"an ADDRESS key", Board::keyPanel, 2, 7, lower, true, "stub:7"},
    {"INC", Board::keyPanel, 3, 0, lower, false, "inc_Addkeys:INC"},
    {"CLR the address row", Board::keyPanel, 3, 0, upper, false, "clr_Addkeys:CLR"},
    {"DEC", Board::keyPanel, 4, 0, lower, false, "switch_dec:DEC"},
    {"BIN", Board::keyPanel, 4, 0, upper, false, "switch_bin:BIN"},
    {"a SEL REG key", Board::keyPanel, 5, 3, lower, true, "stub:3"},
    {"LOAD MEM", Board::keyPanel, 6, 0, lower, false, "store_data:MEM"},
    {"LOAD REG", Board::keyPanel, 6, 0, upper, false, "store_data:REG"},
    {"LOAD IR", Board::keyPanel, 6, 1, lower, false, "store_data:IR"},
    {"LOAD PC", Board::keyPanel, 6, 1, upper, false, "store_data:PC"},
    {"SLOW", Board::keyPanel, 7, 0, lower, true, "stub:SLOW"},
    {"BRK", Board::keyPanel, 7, 0, upper, true, "set_break:BRK"},
    {"CLR MEM", Board::keyPanel, 7, 1, lower, false, "clr_memory:CLR MEM"},
    {"ZERO", Board::keyPanel, 7, 1, upper, false, "clr_registers:ZERO"},
    {"LOAD PRG", Board::keyPanel, 7, 2, lower, false, "load_program:LOAD PRG"},
    {"PTR", Board::keyPanel, 7, 2, upper, false, "ptr_load:PTR"},
    {"RUN", Board::keyPanel, 7, 3, lower, true, "stub:RUN"},
    {"STEP", Board::keyPanel, 7, 3, upper, false, "stub:STEP"},
    {"keypad 0", Board::keypad, 0, 0, upper, false, "keypad:0"},
    {"keypad 7", Board::keypad, 0, 3, lower, false, "keypad:7"},
    {"keypad 8", Board::keypad, 1, 0, upper, false, "keypad:8"},
    {"keypad F", Board::keypad, 1, 3, lower, false, "keypad:F"},
};

// A press and a release over the middle of one half, as an operator flicks a key: a latching
// position fires as it is entered and stays, a momentary one fires as it springs back.
TEST(PanelFlicks, EachPositionLatchesOrSpringsBackAndFiresWithItsLabel)
{
    for (const FlickCase& c : flickCases) {
        SCOPED_TRACE(c.name);
        Boards b;
        const key& k = *rowsOf(b, c.board)[c.row]->bank[c.index];
        // Offsets 12 and 37 lie well inside the upper and lower halves. The first DATA/BREAK key
        // at (90, 40), flicked down, is pressed at (100, 77).
        const int px = k.x + 10, py = c.zone == upper ? k.y + 12 : k.y + 37;
        const int outer = c.zone == upper ? key::up : key::down;

        pressOn(b, c.board, px, py);
        EXPECT_EQ(k.state, outer);
        // Whether a key is momentary depends on the position it is in, so this is asked while the
        // key is still held out.
        EXPECT_EQ(k.isMomentary(), !c.latches);
        // RUN latches and has already recorded "stub:RUN" here; STEP is momentary, so its list is
        // still empty and "stub:STEP" appears after the release.
        EXPECT_EQ(b.calls, c.latches ? std::vector<std::string>{c.fires} : std::vector<std::string>{});
        releaseOn(b, c.board, px, py);
        EXPECT_EQ(k.state, c.latches ? outer : key::middle);
        // The same single call for both kinds: letting go of a latched key must not fire it a
        // second time.
        EXPECT_EQ(b.calls, std::vector<std::string>{c.fires});
    }
}

struct Relabelled : KeyObserver {
    void keyChanged(const key& changed, Change change) override
    {
        // Moving the key also sends notices; keeping only those about labels lets the test count
        // relabellings alone.
        if (change == Change::labels)
            told.push_back(&changed);
    }
    std::vector<const key*> told;
};

TEST(PanelLabels, ARelabelledKeyIsToldAndFiresWithItsNewLabel)
{
    Boards b;
    key& decBin = *b.panel.dechexkey->bank[0];
    ASSERT_EQ(decBin.labelDown, "DEC");
    ASSERT_EQ(decBin.labelUp, "BIN");
    Relabelled watcher;
    decBin.watch(&watcher);
    // The literal is split because C is a hexadecimal digit: written together, the escape would
    // swallow it and no longer fit in one byte.
    decBin.set_labelDown("D\xC3\x89" "C"); // "DÉC" in UTF-8
    EXPECT_EQ(watcher.told, std::vector<const key*>{&decBin});
    b.panel.press(decBin.x + 10, decBin.y + 37);
    // DEC is momentary, so its action, and with it the new label, comes only with this release.
    b.panel.release(decBin.x + 10, decBin.y + 37);
    EXPECT_EQ(b.calls, std::vector<std::string>{"switch_dec:D\xC3\x89" "C"});
}

// ---- the key panel as the machine's switches ------------------------------------------

TEST(PanelAsSwitches, TheRowsReadAsNumbers)
{
    Boards b;
    b.panel.datakeys->set_keys(0xBEEF);
    b.panel.addresskeys->set_keys(0xA5);
    b.panel.controlkeys->set_keys(0xC);
    EXPECT_EQ(b.panel.dataRow(), 0xBEEF);
    EXPECT_EQ(b.panel.addressRow(), 0xA5);
    EXPECT_EQ(b.panel.selectedRegister(), 0xC);
    // Key 15 stands at x = 435 and is down because 0xBEEF is odd. Pressing a latched key returns
    // it to the middle, which takes 1 off the row: 0xBEEE.
    b.panel.press(b.panel.datakeys->bank[15]->x + 10, 70); // the least significant key back up
    EXPECT_EQ(b.panel.dataRow(), 0xBEEE);
}

TEST(PanelAsSwitches, RunStepAndBrkSlowReadAndReturnWithoutFiring)
{
    Boards b;
    EXPECT_EQ(b.panel.runStep(), SwitchPort::middle);
    b.panel.pressRun();
    EXPECT_EQ(b.calls, std::vector<std::string>{"stub:RUN"});
    EXPECT_EQ(b.panel.runStep(), SwitchPort::down);
    // Returning the key from the program's side fires nothing, as the full list of calls at the
    // end confirms.
    b.panel.returnRunStep();
    EXPECT_EQ(b.panel.runStep(), SwitchPort::middle);

    key& brkSlow = b.panel.brkSlowKey();
    // BRK is the upper half and latches, so the press alone fires it and no release is needed.
    b.panel.press(brkSlow.x + 10, brkSlow.y + 12);
    EXPECT_EQ(b.panel.brkSlow(), SwitchPort::up);
    b.panel.returnBrkSlow();
    EXPECT_EQ(b.panel.brkSlow(), SwitchPort::middle);
    EXPECT_EQ(b.calls, (std::vector<std::string>{"stub:RUN", "set_break:BRK"}));
}

TEST(KeypadAsSwitches, APositionIsReadByRowAndColumn)
{
    Boards b;
    // The column pitch is 23 and the lower row starts at y = 80, so this is (86, 117): row 1,
    // column 2, lower half. There is deliberately no release, since the key would spring back and
    // read as middle.
    b.keypad.press(30 + 23 * 2 + 10, 80 + 37); // E, held down
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(b.keypad.position(row, column), row == 1 && column == 2 ? SwitchPort::down : SwitchPort::middle)
                << row << "," << column;
    // A held keypad key can be read by position before its action has fired, because momentary
    // positions fire on release.
    EXPECT_TRUE(b.calls.empty());
}

} // namespace
