/*
 * Shows a number as lamp pictures and replaces only those whose state differs from the last one
 * shown. The constructor adds every lamp unlit, which matches shownLit starting at 0.
 */
#include "canvas/lampRow.h"

#include <bit>

// The sizes are measured from names, so names must stay declared before sizes in the class.
LampRow::LampRow(DisplayList& list_, const CanvasMeasure& measure_, double x_, double y_, int gap_, int bits_,
                 int colour_)
    : x(x_), y(y_), gap(gap_), bits(bits_), list(list_),
      names{"lampOff" + std::to_string(colour_), "lampOn" + std::to_string(colour_)},
      sizes{measure_.picture(names[0]), measure_.picture(names[1])}
{
    for (int i = 0; i < bits; ++i)
        lamps.push_back(list.add(lampPicture(i, false)));
}

CanvasItem LampRow::lampPicture(int i, bool on) const
{
    const CanvasMeasure::Size& size = sizes[on];
    return CanvasItem::picture(names[on], x + i * gap + gap / 2 - 4, y + 5, size.width, size.height);
}

void LampRow::set_bits(int v)
{
    v &= 0xFFFF;
    const int length = std::bit_width(static_cast<unsigned>(v));
    // A row of 8 given 0x1234, 13 digits long, shifts it right by 5 and keeps 0x91, which is also
    // what get_bits() then returns.
    value = length > bits ? v >> (length - bits) : v;
    for (int i = 0; i < bits; ++i) {
        const bool on = lit(i);
        const std::uint64_t mask = std::uint64_t{1} << i;
        if (on == ((shownLit & mask) != 0))
            continue;
        shownLit ^= mask;
        list.setPicture(lamps[static_cast<std::size_t>(i)], names[on], sizes[on].width, sizes[on].height);
    }
}

void LampRow::setVisible(bool visible)
{
    for (DisplayList::Index i : lamps)
        list.setVisible(i, visible);
}
