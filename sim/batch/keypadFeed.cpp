/*
 * Types the next word into a waiting read, or ends the read empty when no word is left.
 */
#include "batch/keypadFeed.h"

#include "core/machine.h"
#include "devices/keypad.h"

#include <string>

KeypadFeed::KeypadFeed(std::vector<int> words_) : words(std::move(words_)) {}

void KeypadFeed::answer(Machine& machine, Keypad& keypad)
{
    if (!machine.waitsForInput())
        return;
    if (next >= words.size()) {
        hungry = true;
        machine.provideInput(std::nullopt);
        return;
    }
    const int word = words[next++];
    // The highest digit goes first: 0x1A2F is typed 1, A, 2, F.
    for (int shift = 12; shift >= 0; shift -= 4)
        keypad.keypad(hexNumber(static_cast<unsigned>((word >> shift) & 0xF)));
}
