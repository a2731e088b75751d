#pragma once

#include "core/switchPort.h"
#include "switches/keyBar.h"

#include <memory>
#include <vector>

class ActionTable;

// The OPER window's keypad: two rows of four two-way keys, one hex digit on each outer
// position (0-3 up and 4-7 down on the first row, 8-B and C-F on the second), each calling
// the "keypad" action with its digit as it springs back. Positions are the keypad canvas's
// pixels.
class KeypadSwitches {
public:
    explicit KeypadSwitches(const ActionTable& actions);

    // The pointer's first button pressed or released at (px, py).
    void press(int px, int py);
    void release(int px, int py);

    // The key of a hex digit (0-15) flicked as the pointer flicks it: to the digit's side, then
    // let go, so that it types the digit as it springs back.
    void flick(int digit);

    // Where the key at (row, column) stands.
    SwitchPort::Position position(int row, int column) const;

    std::unique_ptr<keyBar> operKeys0; // digits 0-7
    std::unique_ptr<keyBar> operKeys1; // digits 8-F
    std::vector<keyBar*> operkeygroups;
};
