#pragma once

#include <QImage>
#include <QRegion>

#include <optional>
#include <vector>

class QPainter;

// A picture whose pixels are each fully opaque or fully clear, such as a lamp's: setting it down
// needs no blending, only its opaque runs copied.
class OpaqueRuns {
public:
    // None for a picture with a pixel partly clear.
    static std::optional<OpaqueRuns> of(const QImage& picture);

    struct Run {
        int y;
        int x;
        int length;
    };
    const std::vector<Run>& runs() const { return spans; }
    QSize size() const { return image.size(); }
    const QRgb* pixel(int x, int y) const { return reinterpret_cast<const QRgb*>(image.constScanLine(y)) + x; }

private:
    QImage image;
    std::vector<Run> spans;
};

// The pixels a painter is redrawing, reached directly. Under a clip of many small rects -- the
// lamps and cells a RUN tick changed -- Qt's raster engine fills and sets down every picture a
// scanline at a time through its general path, at several thousand instructions each, where
// the work itself is a few hundred bytes. What a tick draws most -- a canvas's background, the
// lamps, the bars' rules and the PC underline -- is done here instead, within the redrawn rects
// only, giving exactly the pixels the painter would.
//
// Only offered when that is certain: Qt's raster engine drawing on an image of whole pixels
// that it alone holds, in a 32-bit format, plain source-over at full opacity, with no clip
// but the redrawn region and no transform but a move. Everything else uses the painter.
class RasterTarget {
public:
    static std::optional<RasterTarget> of(QPainter* painter);

    // The redrawn region, in the device pixels the methods take.
    const QRegion& redrawn() const { return region; }

    // Where the painter's origin stands on the device, when it stands on a whole pixel.
    static std::optional<QPoint> wholePixelOrigin(const QPainter* painter);

    // Fills the part of the rect that is being redrawn.
    void fill(const QRect& rect, QRgb colour);

    // Sets a picture down with its top-left at the given device pixel, as source-over would.
    void setDown(const OpaqueRuns& picture, QPoint at);

private:
    RasterTarget(QImage* image, QRegion region);
    QRgb* pixel(int x, int y) const { return reinterpret_cast<QRgb*>(bits + y * stride) + x; }
    uchar* bits;
    qsizetype stride;
    QRegion region;
};
