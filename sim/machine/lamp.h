#pragma once

#include "machine/panelImages.h"
#include "machine/style.h"

class ItemBatch;
class QGraphicsPixmapItem;
class QGraphicsScene;

// One lamp on a canvas. Its image is swapped only when the state really changes, so
// rewriting a register with a similar value touches only the lamps that differ.
class lamp {
public:
    lamp(int x, int y, int state, int color, QGraphicsScene* canvas, const PanelImages& images,
         const PanelStyle& style = {});

    void switch_on();
    void switch_off();

    int x;
    int y;
    int state;
    int color;
    QGraphicsScene* canvas;
    QGraphicsPixmapItem* image;
    // The batch that paints the image, when one does; it is told of each swap.
    ItemBatch* paintedBy = nullptr;

private:
    void tellBatch();
    const QPixmap* onImage;
    const QPixmap* offImage;
    // Both pictures cover the same pixels, so a swap leaves the lamp's place as it was.
    bool samePlace;
};
