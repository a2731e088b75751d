/*
 * Lays out the front panel's keys from constant tables and lets the machine read and move them.
 * The constructor builds the rows first, because recolouring and key set-up index into banks that
 * must already exist. Pointer events go through the shared group handlers, which search keygroups,
 * while the SwitchPort methods go to particular rows and keys. keygroups holds plain pointers to
 * rows owned by the unique_ptr members, so replacing a row later would leave a dangling entry.
 */
#include "switches/keyPanel.h"

#include "switches/switchGroups.h"

#include <initializer_list>

namespace {

enum KeyColour { black = 0, red = 1, grey = 2, white = 3, green = 4 };

using Row = std::unique_ptr<keyBar> KeyPanel::*;

// The row is named by a member pointer, so the constant table can be written without a panel
// object and applied to one with this->*row.
struct RowLayout {
    Row row;
    const char* caption;
    int x, y, gap, switches, colour;
};

// The order here becomes the order of keygroups. y is the caption line and the keys start five
// pixels lower, so the DATA/BREAK keys cover y 40 to 89.
const RowLayout rowLayouts[] = {
    {&KeyPanel::datakeys, "DATA/BREAK", 90, 35, 23, 16, grey},
    {&KeyPanel::datacontrolkeys, "", 470, 35, 30, 1, white},
    {&KeyPanel::addresskeys, "ADDRESS", 185, 105, 23, 8, grey},
    {&KeyPanel::addresscontrolkeys, "", 380, 105, 30, 1, white},
    {&KeyPanel::dechexkey, "", 145, 175, 30, 1, grey},
    {&KeyPanel::controlkeys, "SEL REG", 185, 175, 23, 4, white},
    {&KeyPanel::loadkey, "LOAD", 295, 175, 30, 2, green},
    {&KeyPanel::masterkeys, "PROG", 380, 175, 30, 4, white},
};

// Keys that differ from their row's colour; black keys group the bits by nibble.
struct Recolour {
    Row row;
    std::initializer_list<int> keys;
    int colour;
};

// Key 0 is the leftmost, so on the data row keys 0 to 3 are bits 15 to 12 and keys 8 to 11 are
// bits 7 to 4.
const Recolour recolours[] = {
    {&KeyPanel::datakeys, {0, 1, 2, 3, 8, 9, 10, 11}, black},
    {&KeyPanel::addresskeys, {0, 1, 2, 3}, black},
    {&KeyPanel::masterkeys, {2}, black},
    {&KeyPanel::masterkeys, {3}, red},
};

// The keys that do more than count: ways, pulse, labels and actions of both positions.
struct KeySetup {
    Row row;
    int index;
    int ways;
    int pulse;
    const char* labelUp;
    const char* doUp;
    const char* labelDown;
    const char* doDown;
};

// The labels are more than captions: store_data picks its target by comparing them with REG, MEM,
// PC and IR, so a label renamed here must be renamed there too. Pulse 3 acts on release for both
// positions, BRK/SLOW with 0 acts at once and stays, and RUN/STEP with 2 acts at once on RUN but
// on release for STEP.
const KeySetup keySetups[] = {
    {&KeyPanel::datacontrolkeys, 0, 2, 3, "CLR", "clr_Datakeys", "FFFF", "set_Datakeys"},
    {&KeyPanel::addresscontrolkeys, 0, 2, 3, "CLR", "clr_Addkeys", "INC", "inc_Addkeys"},
    {&KeyPanel::dechexkey, 0, 2, 3, "BIN", "switch_bin", "DEC", "switch_dec"},
    {&KeyPanel::loadkey, 0, 2, 3, "REG", "store_data", "MEM", "store_data"},
    {&KeyPanel::loadkey, 1, 2, 3, "PC", "store_data", "IR", "store_data"},
    {&KeyPanel::masterkeys, 0, 2, 0, "BRK", "set_break", "SLOW", "stub"},
    {&KeyPanel::masterkeys, 1, 2, 3, "ZERO", "clr_registers", "CLR MEM", "clr_memory"},
    {&KeyPanel::masterkeys, 2, 2, 3, "PTR", "ptr_load", "LOAD PRG", "load_program"},
    {&KeyPanel::masterkeys, 3, 2, 2, "STEP", "stub", "RUN", "stub"},
};

} // namespace

KeyPanel::KeyPanel(const ActionTable& actions)
{
    build_rows(actions);
    set_up_keys();
}

void KeyPanel::build_rows(const ActionTable& actions)
{
    for (const RowLayout& layout : rowLayouts) {
        // A reference to the panel's own unique_ptr, so the assignment fills that member.
        auto& row = this->*layout.row;
        row = std::make_unique<keyBar>(layout.x, layout.y, layout.gap, layout.switches, layout.colour, layout.caption,
                                       actions);
        keygroups.push_back(row.get());
    }
}

void KeyPanel::set_up_keys()
{
    for (const Recolour& change : recolours)
        for (int i : change.keys)
            (this->*change.row)->bank[i]->set_color(change.colour);
    for (const KeySetup& setup : keySetups) {
        key& k = *(this->*setup.row)->bank[setup.index];
        k.ways = setup.ways;
        k.pulse = setup.pulse;
        k.set_labelUp(setup.labelUp);
        k.doUp = setup.doUp;
        k.set_labelDown(setup.labelDown);
        k.doDown = setup.doDown;
    }
}

void KeyPanel::press(int px, int py) { keysPressed(keygroups, px, py); }

void KeyPanel::release(int px, int py) { keysReleased(keygroups, px, py); }

// Sixteen keys give 0 to 0xFFFF; the address row's eight give 0 to 255 and SEL REG's four give 0
// to 15.
int KeyPanel::dataRow() const { return datakeys->get_keys(); }

int KeyPanel::addressRow() const { return addresskeys->get_keys(); }

int KeyPanel::selectedRegister() const { return controlkeys->get_keys(); }

// The keys number their positions as SwitchPort does.
SwitchPort::Position KeyPanel::brkSlow() const { return static_cast<Position>(brkSlowKey().state); }

SwitchPort::Position KeyPanel::runStep() const { return static_cast<Position>(runStepKey().state); }

void KeyPanel::returnBrkSlow() { brkSlowKey().return_to_middle(); }

// Uses return_to rather than switch_up, which would fire set_break again.
void KeyPanel::restoreBrk() { brkSlowKey().return_to(up); }

void KeyPanel::returnRunStep() { runStepKey().return_to_middle(); }

// Unlike the returns above, this fires the key's down action, since RUN latches and so acts on
// entry.
void KeyPanel::pressRun() { runStepKey().switch_down(); }
