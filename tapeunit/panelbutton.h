#pragma once

#include "reader_view.h"

#include <QPixmap>
#include <QString>

#include <optional>

class QGraphicsPixmapItem;
class QGraphicsScene;

namespace tapeunit {

// One push button of the panel with its lamp image.
class panelbutton {
public:
    // Reads the button's images from `images/` of the working directory; a missing image shows
    // as nothing. A new button shows its off image.
    panelbutton(QGraphicsScene& canvas, int x, int y, const QString& imageoff, const QString& imageon,
                const QString& imagefault, QString command);

    // The button's command when (x, y) on the panel falls on the button, else nothing.
    std::optional<QString> check_key_press(double x, double y) const;
    void switch_on();
    void switch_off();
    void show_error();

    LampState state() const { return state_; }
    const QString& command() const { return command_; }
    const QGraphicsPixmapItem& keyimage() const { return *keyimage_; }

private:
    void show(LampState state, const QPixmap& image);

    int x_;
    int y_;
    LampState state_ = LampState::off;
    QPixmap imageoff_;
    QPixmap imageon_;
    QPixmap imagefault_;
    QString command_;
    QGraphicsPixmapItem* keyimage_;  // owned by the canvas
};

}  // namespace tapeunit
