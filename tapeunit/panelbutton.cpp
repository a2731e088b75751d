/*
 * Keeps one picture item on the canvas and swaps its pixmap as the lamp state changes. The three
 * switching methods all go through show, which skips a state already shown.
 */
#include "panelbutton.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

#include <utility>

namespace tapeunit {

panelbutton::panelbutton(QGraphicsScene& canvas, int x, int y, const QString& imageoff, const QString& imageon,
                         const QString& imagefault, QString command)
    : x_(x), y_(y), imageoff_(imageoff), imageon_(imageon), imagefault_(imagefault), command_(std::move(command)),
      keyimage_(canvas.addPixmap(imageoff_))
{
    keyimage_->setPos(x_, y_);
}

std::optional<QString> panelbutton::check_key_press(double x, double y) const
{
    // The edges are excluded: with x_ = 10 and y_ = 10, whole coordinates hit from 13 to 49 across
    // and from 13 to 45 down.
    if (x > x_ + 2 && x < x_ + 40 && y > y_ + 2 && y < y_ + 36)
        return command_;
    return std::nullopt;
}

void panelbutton::switch_on()
{
    show(LampState::on, imageon_);
}

void panelbutton::switch_off()
{
    show(LampState::off, imageoff_);
}

void panelbutton::show_error()
{
    show(LampState::fault, imagefault_);
}

void panelbutton::show(LampState state, const QPixmap& image)
{
    if (state == state_)
        return;
    state_ = state;
    keyimage_->setPixmap(image);
}

}  // namespace tapeunit
