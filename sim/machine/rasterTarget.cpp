/*
 * Draws fills and pictures straight into the image behind a painter, clipping by hand to the
 * region being redrawn. RasterTarget::of decides whether that can be done and captures the pixel
 * pointer, stride and region, which fill and setDown then walk rect by rect. Both take device
 * pixels, so a caller first shifts its shapes by wholePixelOrigin. OpaqueRuns::of scans a picture
 * once into runs that setDown can copy repeatedly. A target holds a bare pointer, so it must not
 * outlive the painting it was made for.
 */
#include "machine/rasterTarget.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstring>

RasterTarget::RasterTarget(QImage* image, QRegion region_)
    : bits(image->bits()), stride(image->bytesPerLine()), region(std::move(region_))
{
}

std::optional<RasterTarget> RasterTarget::of(QPainter* painter)
{
    QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter->hasClipping()
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0
        || painter->deviceTransform().type() > QTransform::TxTranslate)
        return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    // Writing to an image that shares its pixels would part it from the one the engine draws on.
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        || image->devicePixelRatio() != 1.0 || !image->isDetached())
        return std::nullopt;
    QRegion region = engine->systemClip();
    // With no system clip there is no region to walk, so the painter has to do the drawing.
    if (region.isEmpty())
        return std::nullopt;
    // fill and setDown do no bounds checks on the image, so the region must lie inside it.
    if (!image->rect().contains(region.boundingRect()))
        region &= image->rect();
    return RasterTarget(image, std::move(region));
}

std::optional<QPoint> RasterTarget::wholePixelOrigin(const QPainter* painter)
{
    const QTransform toDevice = painter->deviceTransform();
    const QPoint origin(qRound(toDevice.dx()), qRound(toDevice.dy()));
    // A move of 12.5 rounds to 13, which differs, so no origin is given.
    if (toDevice.type() > QTransform::TxTranslate || QPointF(origin) != QPointF(toDevice.dx(), toDevice.dy()))
        return std::nullopt;
    return origin;
}

void RasterTarget::fill(const QRect& rect, QRgb colour)
{
    // Both formats hold an opaque colour the same way.
    const QRgb opaque = colour | 0xff000000u;
    for (const QRect& part : region) {
        const QRect area = part & rect;
        if (area.isEmpty())
            continue;
        // One line filled, the rest copied from it: the library's copy is far quicker per pixel.
        QRgb* first = pixel(area.left(), area.top());
        std::fill_n(first, area.width(), opaque);
        const std::size_t bytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
        // bottom() is the last row inside the area, hence <=; a one-row area copies nothing.
        for (int y = area.top() + 1; y <= area.bottom(); ++y)
            std::memcpy(pixel(area.left(), y), first, bytes);
    }
}

void RasterTarget::setDown(const OpaqueRuns& picture, QPoint at)
{
    const QRect placed(at, picture.size());
    for (const QRect& part : region) {
        if (!part.intersects(placed))
            continue;
        // Most often the picture lies wholly in one redrawn rect (the lamp that changed).
        const bool whole = part.contains(placed);
        for (const OpaqueRuns::Run& run : picture.runs()) {
            const int y = at.y() + run.y;
            int left = at.x() + run.x;
            int right = left + run.length - 1;
            if (!whole) {
                if (y < part.top() || y > part.bottom())
                    continue;
                // Both ends are inclusive: a run at x 3 of length 4, set down at 10, covers 13 to
                // 16. A part starting at 15 trims it to two pixels, read from picture column 5.
                left = std::max(left, part.left());
                right = std::min(right, part.right());
                if (left > right)
                    continue;
            }
            std::copy_n(picture.pixel(left - at.x(), run.y), right - left + 1, pixel(left, y));
        }
        if (whole)
            return; // the redrawn rects do not overlap: no other holds any of it
    }
}

std::optional<OpaqueRuns> OpaqueRuns::of(const QImage& picture)
{
    if (picture.isNull() || picture.devicePixelRatio() != 1.0)
        return std::nullopt;
    OpaqueRuns made;
    made.image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Runs stay within one row: alphas 0, 0, 255, 255, 255, 0 give a single run at x 2 of length
    // 3. Clear stretches are skipped and leave what lies beneath untouched.
    for (int y = 0; y < made.image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(made.image.constScanLine(y));
        for (int x = 0; x < made.image.width();) {
            const int alpha = qAlpha(line[x]);
            // A single partly clear pixel rejects the whole picture, since copying cannot blend.
            if (alpha != 0 && alpha != 255)
                return std::nullopt;
            int end = x + 1;
            while (end < made.image.width() && qAlpha(line[end]) == alpha)
                ++end;
            if (alpha == 255)
                made.spans.push_back(Run{y, x, end - x});
            x = end;
        }
    }
    return made;
}
