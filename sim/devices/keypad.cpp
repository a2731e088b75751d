#include "devices/keypad.h"

#include "devices/nestedWait.h"
#include "devices/operConsole.h"

Keypad::Keypad(KeypadView& view_, OperConsole& console_, NestedWait& waiting_)
    : view(view_), console(console_), waiting(waiting_)
{
}

bool Keypad::get_keypad_word()
{
    keypadready = false;
    keypadcount = 3;
    keypadword = 0;
    // The read-out keeps the previous word's digits until each is typed over.
    view.showWaiting(true);
    waiting.wait();
    view.showWaiting(false);
    if (keypadready)
        return true;
    keypadready = true; // abandoned: later presses are ignored again
    return false;
}

void Keypad::keypad(const QString& text)
{
    if (keypadready)
        return;
    bool ok = false;
    const int digit = text.toInt(&ok, 16);
    if (!ok)
        return;
    keypadword += digit << (4 * keypadcount);
    view.showDigit(keypadcount, text);
    --keypadcount;
    if (keypadcount < 0) {
        keypadready = true;
        view.showWaiting(false);
        console.oper_write(keypadword, true);
        waiting.wake();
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
