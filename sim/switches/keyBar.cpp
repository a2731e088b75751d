/*
 * Builds a row of evenly spaced one-way latching keys, which an owner may set up further, and
 * converts between their positions and a number.
 */
#include "switches/keyBar.h"

#include <utility>

// The lengths use members initialised before them, so the declaration order matters. DATA/BREAK
// gives 10 * 8 = 80 and 15 * 23 + 20 - 80 = 285.
keyBar::keyBar(int x_, int y_, int gap_, int switches_, int color_, std::string label_, const ActionTable& actions)
    : x(x_), y(y_), gap(gap_), switches(switches_), color(color_), label(std::move(label_)),
      labelLength(8 * static_cast<int>(label.size())), lineLength((switches - 1) * gap + key::width - labelLength)
{
    bank.reserve(switches);
    for (int i = 0; i < switches; ++i)
        bank.push_back(std::make_unique<key>(x + i * gap, y + 5, color, 1, 0, std::to_string(i), std::string(), gap,
                                             "stub", "stub", actions));
}

void keyBar::set_keys(int value)
{
    for (int i = 0; i < switches; ++i) {
        // In a row of four, 5 puts keys 1 and 3 down; bits beyond the row's width are dropped.
        if ((value >> (switches - 1 - i)) & 1)
            bank[i]->switch_down();
        else
            bank[i]->switch_off();
    }
}

int keyBar::get_keys() const
{
    int value = 0;
    for (const auto& k : bank)
        value = (value << 1) | (k->state == key::down ? 1 : 0);
    return value;
}
