/*
 * Each wait types one word as four hex digits, highest first, so 0x1A2 goes out as 0, 1, A, 2;
 * without a keypad attached it counts as starved.
 */
#include "batch/keypadFeed.h"

#include "devices/keypad.h"

KeypadFeed::KeypadFeed(std::vector<int> words_) : words(std::move(words_)) {}

void KeypadFeed::attach(Keypad& keypad_)
{
    keypad = &keypad_;
}

void KeypadFeed::wait()
{
    if (!keypad || next >= words.size()) {
        hungry = true;
        return;
    }
    const int word = words[next++];
    for (int shift = 12; shift >= 0; shift -= 4)
        keypad->keypad(QString::number((word >> shift) & 0xF, 16).toUpper());
}
