#include "machine/lampBar.h"

#include <QGraphicsPixmapItem>

#include <bit>

lampBar::lampBar(int x_, int y_, int gap_, int bits_, int color_, QGraphicsScene* canvas_, const PanelImages& images)
    : x(x_), y(y_), gap(gap_), bits(bits_), color(color_), canvas(canvas_)
{
    bank.reserve(bits);
    for (int i = 0; i < bits; ++i)
        bank.emplace_back(x + i * gap + gap / 2 - 4, y + 5, 0, color, canvas, images);
}

void lampBar::set_bits(int value)
{
    value &= 0xFFFF;
    // The binary form is cut to the bar's width from the right: the most significant
    // digits stay, as on a bar that is too short to show the whole number.
    const int length = std::bit_width(static_cast<unsigned>(value));
    const int shown = length > bits ? value >> (length - bits) : value;
    for (int i = 0; i < bits; ++i) {
        if ((shown >> (bits - 1 - i)) & 1)
            bank[i].switch_on();
        else
            bank[i].switch_off();
    }
}

int lampBar::get_bits() const
{
    int value = 0;
    for (const lamp& l : bank)
        value = (value << 1) | l.state;
    return value;
}

void lampBar::switch_on(int index) { bank.at(index).switch_on(); }

void lampBar::switch_off(int index) { bank.at(index).switch_off(); }

void lampBar::setZValue(qreal z)
{
    for (lamp& l : bank)
        l.image->setZValue(z);
}

QGraphicsItem* lampBar::item() const { return bank.front().image; }
