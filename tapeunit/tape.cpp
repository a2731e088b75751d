/*
 * Creates one row item per window slot up front; later updates only change the bits of those same
 * items.
 */
#include "tape.h"

#include "colours.h"

#include <cstdlib>

namespace tapeunit {

tape::tape(QGraphicsScene& canvas, int x, int y, const ReaderWindowSlots& lines) : x_(x), y_(y), lines_(lines)
{
    for (int i = 0; i < window_rows; ++i) {
        const QColor& color = i == 0 ? colours::white : colours::grey65;
        // With y_ = 3, slot 49 sits at 3 + 6 * 49 = 297.
        stream_.push_back(std::make_unique<tapebyte>(canvas, x_ + 2, y_ + space * i, std::abs(lines_[i]), color));
    }
}

void tape::show(const ReaderWindowSlots& lines)
{
    lines_ = lines;
    // The sign carries only odd parity, so -128 is drawn as 128, one hole.
    for (int i = 0; i < window_rows; ++i)
        stream_[i]->set_bits(std::abs(lines_[i]));
}

}  // namespace tapeunit
