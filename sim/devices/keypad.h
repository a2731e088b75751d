#pragma once

#include "core/switchPort.h"

#include <QString>

class NestedWait;
class OperConsole;

// The keypad's switches and read-out as the keypad rules see them.
class KeypadView {
public:
    virtual ~KeypadView() = default;
    // Read-out position 3 (leftmost, bits 15-12) to 0 (rightmost, bits 3-0).
    virtual void showDigit(int position, const QString& digit) = 0;
    // Row 0 is the upper row (digits 0-7), row 1 the lower (8-F); columns 0-3 from the left.
    virtual SwitchPort::Position keyPosition(int row, int column) const = 0;
    // Whether a read waits for a word now, so that the operator sees input is wanted.
    virtual void showWaiting(bool waiting) { (void)waiting; }
};

// The OPER keypad: a four-digit read that holds its instruction until the fourth digit is
// typed, and the number of the key being held.
class Keypad {
public:
    static constexpr int noKey = 65535;

    Keypad(KeypadView& view, OperConsole& console, NestedWait& waiting);

    // Waits, with the event loop running, until four digits have been typed; the word is then
    // in keypadword. False only when the wait was cut short because the program is ending.
    bool get_keypad_word();
    // The action of every keypad switch: `text` is the hex digit of the position it left.
    void keypad(const QString& text);
    // The key held now, 0-15, or 65535 when none is.
    int get_keypad() const;

    bool keypadready = true;
    int keypadword = 0;
    int keypadcount = 3;

private:
    KeypadView& view;
    OperConsole& console;
    NestedWait& waiting;
};
