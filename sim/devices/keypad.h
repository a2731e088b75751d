#pragma once

#include "core/switchPort.h"

#include <functional>
#include <string>

class OperConsole;

// The keypad's switches and read-out as the keypad rules see them.
class KeypadView {
public:
    virtual ~KeypadView() = default;
    // Read-out position 3 (leftmost, bits 15-12) to 0 (rightmost, bits 3-0).
    virtual void showDigit(int position, const std::string& digit) = 0;
    // Row 0 is the upper row (digits 0-7), row 1 the lower (8-F); columns 0-3 from the left.
    virtual SwitchPort::Position keyPosition(int row, int column) const = 0;
    // Whether a read waits for a word now, so that the operator sees input is wanted.
    virtual void showWaiting(bool waiting) { (void)waiting; }
};

// The OPER keypad: a four-digit read, and the number of the key being held. A read does not
// hold anything up: it begins, digits come one by one, and the fourth hands the word on.
class Keypad {
public:
    static constexpr int noKey = 65535;

    Keypad(KeypadView& view, OperConsole& console);

    // A read begins: digits typed from now on make up keypadword. The read-out keeps the
    // previous word's digits until each is typed over.
    void begin_read();
    // The read ends before its fourth digit (taken back, or given up): later presses are
    // ignored again.
    void end_read();
    // The action of every keypad switch: `text` is the hex digit of the position it left.
    void keypad(const std::string& text);
    // The key held now, 0-15, or 65535 when none is.
    int get_keypad() const;

    // Told of the word once its fourth digit has been typed and echoed.
    std::function<void(int word)> wordTyped;

    bool keypadready = true;
    int keypadword = 0;
    int keypadcount = 3;

private:
    KeypadView& view;
    OperConsole& console;
};
