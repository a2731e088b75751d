/*
 * Draws one tape row as ellipses made once, then shows or hides the eight data holes as the byte
 * changes.
 */
#include "tapebyte.h"

#include "colours.h"

#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QPen>

namespace tapeunit {

tapebyte::tapebyte(QGraphicsScene& canvas, int x, int y, int data, const QColor& color)
    : x_(x), y_(y), color_(color)
{
    const QPen outline(colours::grey20, 0);
    for (int k = 0; k < 8; ++k) {
        // With a gap of 5, k = 4 stands at x + 20 and k = 5 at x + 30.
        const int i = k < 5 ? k : k + 1;  // position 5 is the sprocket's
        byte_[k] = canvas.addEllipse(x_ + gap * i, y_, 3, 3, outline, QBrush(color_));
    }
    canvas.addEllipse(x_ + 26, y_ + 1, 1, 1, QPen(colours::black, 0), QBrush(colours::black));
    set_bits(data);
}

void tapebyte::set_bits(int data)
{
    data &= 0xFF;
    // data_ starts at -1, which no masked byte equals, so the constructor's call sets every hole.
    if (data == data_)
        return;
    data_ = data;
    for (int k = 0; k < 8; ++k)
        byte_[k]->setVisible((data_ >> (7 - k)) & 1);
}

bool tapebyte::hole_shown(int bit) const
{
    return byte_[7 - bit]->isVisible();
}

}  // namespace tapeunit
