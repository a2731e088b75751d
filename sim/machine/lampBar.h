#pragma once

#include "machine/lamp.h"

#include <vector>

class QGraphicsItem;
class QGraphicsScene;

// A row of lamps on a Qt canvas, leftmost lamp most significant: the blue break lamp rows on
// the DATA/BREAK and SEL REG keys, which stand among the key panel's items. (The lamp panel's
// bars are plain data: RegisterBar.)
class lampBar {
public:
    lampBar(int x, int y, int gap, int bits, int color, QGraphicsScene* canvas, const PanelImages& images);

    // Shows a value (negative ones in two's complement); one longer than the row shows its most
    // significant binary digits.
    void set_bits(int value);
    int get_bits() const;

    void switch_on(int index);
    void switch_off(int index);

    // A break lamp row has no Hex/Dec read-out: DEC and BIN act on the lamp panel only.
    bool readoutShown() const { return false; }
    // Stacks the row among the canvas's other items; item() stands for it there.
    void setZValue(qreal z);
    QGraphicsItem* item() const;

    int x;
    int y;
    int gap;
    int bits;
    int color;
    QGraphicsScene* canvas;

    std::vector<lamp> bank;
};
