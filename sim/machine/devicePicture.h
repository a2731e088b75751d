#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTransform>

class QGraphicsItem;
class QStyleOptionGraphicsItem;

// An item painted as Qt paints one that keeps a device coordinate cache: once, into a
// transparent picture of its device bounds widened by a pixel, to be set down untransformed at
// `deviceRect`. Painted this way, a picture set down gives the pixels Qt's own cache gives.
struct DevicePicture {
    QImage image; // premultiplied; null for an item with no area
    QRect deviceRect;

    static DevicePicture paint(QGraphicsItem& item, const QTransform& world, QPainter::RenderHints hints, qreal ratio,
                               const QStyleOptionGraphicsItem& option);

    // The device rect the picture of an item takes for a world transform.
    static QRect deviceRectOf(const QGraphicsItem& item, const QTransform& world);
};

// The smallest rect holding every pixel of the image that is not fully transparent, in the
// image's pixels.
QRect inkOf(const QImage& image);
