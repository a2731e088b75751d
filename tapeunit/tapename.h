#pragma once

#include <QPointF>
#include <QString>

#include <array>

class QGraphicsScene;
class QGraphicsSimpleTextItem;

namespace tapeunit {

// The tape's name, written letter by letter down the tape.
class tapename {
public:
    static constexpr int letter_count = 30;
    static constexpr int letter_pitch = 20;

    tapename(QGraphicsScene& canvas, int x, int y);

    // Writes the first 30 characters of `text`, "_" and "-" shown as "|". The letters stay
    // where they are, and letters past the end of the text keep what they showed.
    void set_name(const QString& text);
    // Empties every letter and puts it back at its starting place.
    void clear_name();
    // Moves every letter up by `yval` pixels.
    void move(int yval);

    QString text() const;
    // Where letter i stands (its centre, as written).
    QPointF letter_position(int i) const { return places_[i]; }
    QString letter(int i) const;

private:
    void place(int i);

    int x_;
    int y_;
    std::array<QGraphicsSimpleTextItem*, letter_count> letters_{};  // owned by the canvas
    std::array<QPointF, letter_count> places_{};
};

}  // namespace tapeunit
