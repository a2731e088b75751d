#pragma once

#include <QColor>

#include <array>

class QGraphicsEllipseItem;
class QGraphicsScene;

namespace tapeunit {

// One row of the tape: eight holes, bit 7 on the left, with the sprocket hole between bits 3 and 2.
class tapebyte {
public:
    static constexpr int gap = 5;

    tapebyte(QGraphicsScene& canvas, int x, int y, int data, const QColor& color);

    // Shows a hole for every bit of `data` that is 1.
    void set_bits(int data);
    int data() const { return data_; }
    bool hole_shown(int bit) const;

private:
    int x_;
    int y_;
    int data_ = -1;
    QColor color_;
    std::array<QGraphicsEllipseItem*, 8> byte_{};  // bit 7 first; owned by the canvas
};

}  // namespace tapeunit
