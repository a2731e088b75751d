#pragma once

#include "devices/nestedWait.h"

#include <cstddef>
#include <vector>

class Keypad;

// The keypad read of a grading run: instead of waiting for an operator, each read is typed
// at once from the next word given, digit by digit through the keypad's own action, so the
// console echoes it as a typed word. A read with no word left is abandoned and remembered,
// and the run ends there.
class KeypadFeed : public NestedWait {
public:
    explicit KeypadFeed(std::vector<int> words);

    // The keypad that the digits go to; set once it exists (it is built on this wait).
    void attach(Keypad& keypad);

    void wait() override;
    void wake() override {}

    bool starved() const { return hungry; }

private:
    std::vector<int> words;
    std::size_t next = 0;
    Keypad* keypad = nullptr;
    bool hungry = false;
};
