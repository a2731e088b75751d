/*
 * Paints a graphics item into an off-screen image covering its device rect, and finds the part of
 * an image that has ink. The rect is worked out first, since it fixes both the image's size and
 * the shift that brings the item into it.
 */
#include "machine/devicePicture.h"

#include <QGraphicsItem>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

QRect DevicePicture::deviceRectOf(const QGraphicsItem& item, const QTransform& world)
{
    // A 10 by 10 item moved to (5, 5) gets a 12 by 12 rect at (4, 4).
    return world.mapRect(item.boundingRect()).toRect().adjusted(-1, -1, 1, 1);
}

DevicePicture DevicePicture::paint(QGraphicsItem& item, const QTransform& world, QPainter::RenderHints hints,
                                   qreal ratio, const QStyleOptionGraphicsItem& option)
{
    DevicePicture made;
    made.deviceRect = deviceRectOf(item, world);
    if (made.deviceRect.isEmpty())
        return made;
    // At ratio 2 a 12 by 12 rect gets 24 by 24 pixels, while the painter still works in 12 by 12
    // units.
    QImage picture(made.deviceRect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter into(&picture);
        // A new painter has some hints on by default; clearing them first leaves exactly the
        // caller's.
        into.setRenderHints(into.renderHints(), false);
        into.setRenderHints(hints, true);
        QTransform itemToPicture = world;
        // Applied after the world transform, so the device rect's corner lands on the picture's
        // (0, 0).
        itemToPicture *= QTransform::fromTranslate(-made.deviceRect.left(), -made.deviceRect.top());
        into.setWorldTransform(itemToPicture, true);
        QStyleOptionGraphicsItem pictureOption = option;
        // The caller's option may expose only a part, but the picture must hold the whole item.
        pictureOption.exposedRect = item.boundingRect();
        item.paint(&into, &pictureOption, nullptr);
    }
    // An image that has been painted on keeps its paint engine, a few kilobytes, as long as it
    // lives; hundreds of pictures are kept, so keep a copy without one.
    made.image = picture.copy();
    return made;
}

QRect inkOf(const QImage& image)
{
    // Starts inside out, so right stays -1 if no pixel is found.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
