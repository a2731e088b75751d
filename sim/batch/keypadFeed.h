#pragma once

#include <cstddef>
#include <vector>

class Keypad;
class Machine;

// The keypad of a grading run: instead of an operator, each read that waits is typed at once
// from the next word given, digit by digit through the keypad's own action, so the console
// echoes it as a typed word and the machine goes on. A read with no word left finishes
// writing nothing and is remembered, and the run ends there.
class KeypadFeed {
public:
    explicit KeypadFeed(std::vector<int> words);

    // Answers the read the machine waits on, if it waits on one.
    void answer(Machine& machine, Keypad& keypad);

    bool starved() const { return hungry; }

private:
    std::vector<int> words;
    std::size_t next = 0;
    bool hungry = false;
};
