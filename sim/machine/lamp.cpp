/*
 * Shows a 0/1 state as one canvas pixmap, swapped between two shared pictures.
 */
#include "machine/lamp.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

// `images` must outlive the lamp, which keeps pointers into it.
lamp::lamp(int x_, int y_, int state_, int color_, QGraphicsScene* canvas_, const PanelImages& images,
           const PanelStyle&)
    : x(x_), y(y_), state(state_ ? 1 : 0), color(color_), canvas(canvas_),
      onImage(&images.lampOn[color_]), offImage(&images.lampOff[color_])
{
    image = canvas->addPixmap(state ? *onImage : *offImage);
    image->setPos(x, y);
}

void lamp::switch_on()
{
    if (state == 1)
        return;
    state = 1;
    image->setPixmap(*onImage);
}

void lamp::switch_off()
{
    // lampBar::set_bits calls this for lamps already dark too; they need no redraw.
    if (state == 0)
        return;
    state = 0;
    image->setPixmap(*offImage);
}
