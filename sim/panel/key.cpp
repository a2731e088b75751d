/*
 * Draws one panel switch and turns presses into changes of position, which swap the image, record
 * the state and may call a named action. check_switch picks the move from the pointer and the
 * current state; the switch methods carry it out and can also be called directly. The pulse
 * decides when an action fires: 0 on entering either position, 3 on leaving either, 1 on leaving
 * down but entering up, 2 the reverse. Images and actions are kept by reference and must outlive
 * the key.
 */
#include "panel/key.h"

#include "machine/canvasText.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

key::key(int x_, int y_, int color_, int ways_, int pulse_, const QString& labelDown_, const QString& labelUp_,
         int lwidth_, const QString& doUp_, const QString& doDown_, QGraphicsScene* canvas_,
         const PanelImages& images_, const PanelStyle& style, const ActionTable& actions_)
    : x(x_), y(y_), color(color_), ways(ways_), pulse(pulse_), labelDown(labelDown_), labelUp(labelUp_),
      lwidth(lwidth_), doUp(doUp_), doDown(doDown_), canvas(canvas_), font(courier(6 + style.fs)),
      images(images_), actions(actions_)
{
    image = canvas->addPixmap(images.keyOff[color]);
    image->setPos(x, y);
    labelD = addWrappedText(canvas, labelDown, font, Qt::black, lwidth, TextAnchor::TopCentre,
                            QPointF(x + 10, y + 43));
    labelU = addWrappedText(canvas, labelUp, font, Qt::black, lwidth, TextAnchor::BottomCentre,
                            QPointF(x + 10, y + 10));
}

// On a two-way key that is up or down, a press on either half returns it to the middle, so going
// from up to down takes two presses. On a one-way key the upper half does nothing.
void key::check_switch(int px, int py)
{
    if (px < x + 1 || px > x + 19)
        return;
    if (py >= y + 1 && py <= y + 25 && ways == 2) {
        if (state == middle)
            switch_up();
        else
            switch_off();
    } else if (py >= y + 26 && py <= y + 49) {
        if (state == middle)
            switch_down();
        else
            switch_off();
    }
}

void key::switch_down()
{
    image->setPixmap(images.keyDown[color]);
    // Set before the call, so the action finds the key in its new position.
    state = down;
    if (pulse == 0 || pulse == 2)
        actions.call(doDown, labelDown);
}

void key::switch_up()
{
    image->setPixmap(images.keyUp[color]);
    state = up;
    if (pulse == 0 || pulse == 1)
        actions.call(doUp, labelUp);
}

// On a key already in the middle neither branch matches and no action fires.
void key::switch_off()
{
    image->setPixmap(images.keyOff[color]);
    // The action of a momentary position runs while the state still names the position
    // being left; only afterwards does the key count as in the middle.
    if (state == down && (pulse == 1 || pulse == 3))
        actions.call(doDown, labelDown);
    else if (state == up && (pulse == 2 || pulse == 3))
        actions.call(doUp, labelUp);
    state = middle;
}

void key::return_to_middle()
{
    if (state != middle)
        image->setPixmap(images.keyOff[color]);
    state = middle;
}

void key::set_labelDown(const QString& text)
{
    labelDown = text;
    setWrappedText(labelD, text, TextAnchor::TopCentre, QPointF(x + 10, y + 43));
}

void key::set_labelUp(const QString& text)
{
    labelUp = text;
    setWrappedText(labelU, text, TextAnchor::BottomCentre, QPointF(x + 10, y + 10));
}

void key::set_color(int index)
{
    color = index;
    image->setPixmap(images.keyOff[color]);
}

bool key::isMomentary() const
{
    return (pulse == 3 && state != middle) || (pulse == 1 && state == down) || (pulse == 2 && state == up);
}
