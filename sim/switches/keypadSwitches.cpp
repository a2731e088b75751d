/*
 * Builds the keypad's two rows and turns pointer events or a digit into key movements. Either way
 * the shared "keypad" action learns the digit only from the label of the position being left, so
 * the label tables decide what is typed.
 */
#include "switches/keypadSwitches.h"

#include "switches/switchGroups.h"

namespace {

constexpr int grey = 2; // key colour

// Up and down labels of the keypad switches by row and column.
const char* const upLabels[2][4] = {{"0", "1", "2", "3"}, {"8", "9", "A", "B"}};
const char* const downLabels[2][4] = {{"4", "5", "6", "7"}, {"C", "D", "E", "F"}};

} // namespace

// operkeygroups is declared after both rows, so they exist by the time their pointers are taken.
KeypadSwitches::KeypadSwitches(const ActionTable& actions)
    : operKeys0(std::make_unique<keyBar>(30, 20, 23, 4, grey, "KEYPAD", actions)),
      operKeys1(std::make_unique<keyBar>(30, 75, 23, 4, grey, "", actions)),
      operkeygroups{operKeys0.get(), operKeys1.get()}
{
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            key& k = *operkeygroups[row]->bank[column];
            k.ways = 2;
            k.pulse = 3; // acts when it springs back to the middle
            k.set_labelUp(upLabels[row][column]);
            k.set_labelDown(downLabels[row][column]);
            k.doUp = "keypad";
            k.doDown = "keypad";
        }
}

void KeypadSwitches::press(int px, int py) { keysPressed(operkeygroups, px, py); }

void KeypadSwitches::release(int px, int py) { keysReleased(operkeygroups, px, py); }

void KeypadSwitches::flick(int digit)
{
    if (digit < 0 || digit > 15)
        return;
    // Digit 13 gives row 13 / 8 = 1 and column 13 % 4 = 1; 13 % 8 = 5 is not below 4, so the key
    // goes down, to the label D.
    key& k = *operkeygroups[digit / 8]->bank[digit % 4];
    if (digit % 8 < 4)
        k.switch_up();
    else
        k.switch_down();
    k.switch_off();
}

SwitchPort::Position KeypadSwitches::position(int row, int column) const
{
    // Expects row 0 or 1 and column 0 to 3.
    return static_cast<SwitchPort::Position>(operkeygroups[row]->bank[column]->state);
}
