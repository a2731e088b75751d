#pragma once

#include <QColor>
#include <QPainter>

// Three-position paddle switches as fitted to the key panel: a coloured
// plastic paddle in a dark bushing slot. The image is 20 x 50; the paddle
// pivots at mid-height, so in the up position it lies in the upper half of
// the image and in the down position in the lower half, where the pointer
// zones are. The top 10 and bottom 8 pixels stay clear for the labels.
enum class KeyPosition { Middle, Down, Up };

struct KeyPaint {
    QColor base;
    QColor light;
    QColor dark;
};

KeyPaint blackKeyPaint();
KeyPaint redKeyPaint();
KeyPaint greyKeyPaint();
KeyPaint whiteKeyPaint();
KeyPaint greenKeyPaint();

constexpr int keyImageWidth = 20;
constexpr int keyImageHeight = 50;

void drawKey(QPainter &painter, const KeyPaint &paint, KeyPosition position);
