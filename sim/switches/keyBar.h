#pragma once

#include "switches/key.h"

#include <memory>
#include <string>
#include <vector>

// A row of keys read and set as a binary number: leftmost key most significant, a key down
// is a 1, a key in the middle a 0. The row's caption, if any, is centred on a line over the
// keys at (x, y); the keys stand five pixels below it.
class keyBar {
public:
    keyBar(int x, int y, int gap, int switches, int color, std::string label, const ActionTable& actions);

    void set_keys(int value);
    int get_keys() const;

    int x;
    int y;
    int gap;
    int switches;
    int color;
    std::string label;
    int labelLength; // the caption's width: eight pixels a character
    int lineLength;  // the caption line's two halves together
    std::vector<std::unique_ptr<key>> bank;
};
