#pragma once

#include "canvas/displayList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A row of lamps on a display list, leftmost lamp most significant: the pictures "lampOn{c}"
// and "lampOff{c}" of lamp colour c (0 red, 1 yellow, 2 tiny blue).
class LampRow {
public:
    LampRow(DisplayList& list, const CanvasMeasure& measure, double x, double y, int gap, int bits, int colour);

    // Shows a value; one longer than the row shows its most significant digits.
    void set_bits(int value);
    int get_bits() const { return value; }
    bool lit(int i) const { return (value >> (bits - 1 - i)) & 1; }
    // Where lamp i stands in the list.
    DisplayList::Index lampItem(int i) const { return lamps[static_cast<std::size_t>(i)]; }
    void setVisible(bool visible);

    const double x, y;
    const int gap, bits;

private:
    CanvasItem lampPicture(int i, bool on) const;

    DisplayList& list;
    // The lamp's two pictures, by name and size, found once.
    std::array<std::string, 2> names;
    std::array<CanvasMeasure::Size, 2> sizes;
    std::vector<DisplayList::Index> lamps;
    int value = 0;
    // Which lamps the list shows lit (bit i for lamp i): a new value touches only the lamps
    // that change.
    std::uint64_t shownLit = 0;
};
