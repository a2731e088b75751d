#pragma once

#include "machine/panelImages.h"
#include "machine/style.h"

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

private:
    const QPixmap* onImage;
    const QPixmap* offImage;
};
