/*
 * Gathers four hex digits into a word, highest first, and works out which key is held. begin_read
 * opens a read, keypad takes one digit a call and closes the read at the fourth, and end_read
 * closes it early; keypadready is false just while a read is open.
 */
#include "devices/keypad.h"

#include "core/word.h"
#include "devices/operConsole.h"

Keypad::Keypad(KeypadView& view_, OperConsole& console_) : view(view_), console(console_) {}

void Keypad::begin_read()
{
    keypadready = false;
    keypadcount = 3;
    keypadword = 0;
    view.showWaiting(true);
}

void Keypad::end_read()
{
    if (keypadready)
        return;
    keypadready = true;
    view.showWaiting(false);
}

void Keypad::keypad(const std::string& text)
{
    if (keypadready || text.size() != 1 || !isHexDigit(text[0]))
        return;
    // The count falls from 3 to 0, so 1, 2, A, F add 0x1000, 0x200, 0xA0 and 0xF: 0x12AF.
    keypadword += hexValue(text[0]) << (4 * keypadcount);
    view.showDigit(keypadcount, text);
    --keypadcount;
    if (keypadcount < 0) {
        // Closed before the word is handed on, so wordTyped may begin another read.
        keypadready = true;
        view.showWaiting(false);
        console.oper_write(keypadword, true);
        if (wordTyped)
            wordTyped(keypadword);
    }
}

int Keypad::get_keypad() const
{
    int number = noKey;
    for (int i = 0; i < 4; ++i) {
        // The highest column wins; within a column the upper row is looked at first.
        const SwitchPort::Position upper = view.keyPosition(0, i);
        const SwitchPort::Position lower = view.keyPosition(1, i);
        if (upper == SwitchPort::down)
            number = i + 4;
        else if (upper == SwitchPort::up)
            number = i;
        else if (lower == SwitchPort::down)
            number = i + 12;
        else if (lower == SwitchPort::up)
            number = i + 8;
    }
    return number;
}
