#pragma once

#include "machine/lamp.h"

#include <QString>

#include <vector>

class ItemBatch;
class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsSimpleTextItem;

// A row of lamps that is both the store and the display of a value: the value is what the
// lamps spell, leftmost lamp most significant. Registers, the program counter, the
// instruction register, the break lamp rows and the tape deck's head lamps are all bars.
class lampBar {
public:
    static constexpr int noBreak = 65536; // no bar can ever hold it

    lampBar(int x, int y, int gap, int bits, const QString& label, bool markers, int color,
            QGraphicsScene* canvas, const PanelImages& images, const PanelStyle& style);

    // Shows a value (negative ones in two's complement); false when it equals the armed
    // break value, which also lights the break lamp.
    bool set_bits(int value);
    int get_bits() const;

    void set_break(int value);
    void clear_break();
    void clear_break_lamp();
    // The break lamp as the machine says it stands.
    void show_break_lamp(bool lit);

    void switch_on(int index);
    void switch_off(int index);

    void dechex_on();
    void dechex_off();

    // The item that holds everything the bar draws, for stacking the bar among other items.
    QGraphicsItem* item() const;
    void setZValue(qreal z);

    // What the Hex/Dec read-out says, shown or not, and whether the break lamp is lit.
    QString readout() const;
    bool breakLampShown() const;
    bool readoutShown() const;

    int x;
    int y;
    int gap;
    int bits;
    QString label;
    bool markers;
    int color;
    QGraphicsScene* canvas;

    std::vector<lamp> bank;
    std::vector<QGraphicsLineItem*> nibbles;
    std::vector<QGraphicsLineItem*> bytes;
    std::vector<QGraphicsSimpleTextItem*> numbers;
    int breakvalue = noBreak;
    QGraphicsPixmapItem* breaklamp = nullptr;
    QGraphicsSimpleTextItem* nonbin = nullptr;

private:
    void show_readout(bool readout);
    void updateReadout(int value);
    // The read-out text made from the current value, centred under the bar.
    void placeReadout();

    // Everything the bar draws hangs under this frame (see clipFrame.h).
    QGraphicsRectItem* group = nullptr;
    // Paints the lamps, rules, ticks, caption and bit numbers of a register bar.
    ItemBatch* painter = nullptr;

    int readoutValue = -1; // the value the read-out shows; -1 before the bar has held one
};
