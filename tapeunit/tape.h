#pragma once

#include "reader_view.h"
#include "tapebyte.h"

#include <memory>
#include <vector>

class QGraphicsScene;

namespace tapeunit {

// The 50 rows of tape on show; row 0 lies under the reading light.
class tape {
public:
    static constexpr int space = 6;

    tape(QGraphicsScene& canvas, int x, int y, const ReaderWindowSlots& lines);

    // Redraws every row from the window's values; a row shows its holes whatever its parity.
    void show(const ReaderWindowSlots& lines);
    const tapebyte& row(int i) const { return *stream_[i]; }

private:
    int x_;
    int y_;
    ReaderWindowSlots lines_;
    std::vector<std::unique_ptr<tapebyte>> stream_;
};

}  // namespace tapeunit
