// Pixels set down directly on a redraw are exactly those Qt's painter would give under the same
// redrawn region, and the direct way is declined wherever that could not be certain.

#include "machine/fixedLine.h"
#include "machine/rasterTarget.h"

#include <QGraphicsLineItem>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A redraw of a few small rects, as a run's tick gives: two lamps apart, a strip and a corner.
const QRegion redrawn = QRegion(3, 4, 9, 7) + QRegion(20, 2, 6, 12) + QRegion(0, 30, 40, 1) + QRegion(33, 20, 7, 10);

// An image of the given format painted under the redrawn region as a window's backing store is.
QImage painted(QImage::Format format, const std::function<void(QPainter&)>& draw)
{
    QImage image(40, 32, format);
    image.fill(QColor(10, 20, 30));
    image.paintEngine()->setSystemClip(redrawn);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// Two lamps' worth of picture: clear corners, opaque body, in two colours.
QImage lampPicture()
{
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x - 3.5) * (x - 3.5) + (y - 3.5) * (y - 3.5) < 14)
                picture.setPixel(x, y, x < 4 ? qRgb(255, 40, 40) : qRgb(120, 0, 0));
    return picture;
}

} // namespace

class RasterTargetFormats : public ::testing::TestWithParam<QImage::Format> {};

TEST_P(RasterTargetFormats, FillsAndSetsDownAsThePainterDoes)
{
    const QImage lamp = lampPicture();
    const std::optional<OpaqueRuns> runs = OpaqueRuns::of(lamp);
    ASSERT_TRUE(runs);
    const QRect wide(1, 1, 38, 29);
    const QImage direct = painted(GetParam(), [&](QPainter& painter) {
        std::optional<RasterTarget> target = RasterTarget::of(&painter);
        ASSERT_TRUE(target);
        target->fill(wide, qRgb(0, 0, 0));
        for (const QPoint at : {QPoint(5, 3), QPoint(19, 8), QPoint(30, 24), QPoint(36, -3)})
            target->setDown(*runs, at);
    });
    const QImage byPainter = painted(GetParam(), [&](QPainter& painter) {
        painter.fillRect(wide, Qt::black);
        for (const QPoint at : {QPoint(5, 3), QPoint(19, 8), QPoint(30, 24), QPoint(36, -3)})
            painter.drawImage(at, lamp);
    });
    EXPECT_EQ(direct, byPainter);
    EXPECT_NE(direct.pixel(6, 6), qRgb(10, 20, 30)); // the lamp is there
    EXPECT_EQ(direct.pixel(15, 15), qRgb(10, 20, 30)); // and nothing outside the redrawn rects
}

INSTANTIATE_TEST_SUITE_P(BackingStores, RasterTargetFormats,
                         ::testing::Values(QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied));

TEST(RasterTarget, IsDeclinedWhereThePainterCouldDifferFromIt)
{
    const struct {
        const char* name;
        QImage::Format format;
        std::function<void(QPainter&)> setUp;
    } rows[] = {
        {"a format it does not write", QImage::Format_ARGB32, [](QPainter&) {}},
        {"a clip of the painter's own", QImage::Format_RGB32, [](QPainter& p) { p.setClipRect(2, 2, 5, 5); }},
        {"a scaled painter", QImage::Format_RGB32, [](QPainter& p) { p.scale(2, 2); }},
        {"half opacity", QImage::Format_RGB32, [](QPainter& p) { p.setOpacity(0.5); }},
        {"another composition", QImage::Format_RGB32,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
    };
    for (const auto& row : rows) {
        painted(row.format, [&row](QPainter& painter) {
            row.setUp(painter);
            EXPECT_FALSE(RasterTarget::of(&painter)) << row.name;
        });
    }
    // Nor without a redrawn region: the painter then may paint the whole image.
    QImage whole(10, 10, QImage::Format_RGB32);
    QPainter painter(&whole);
    EXPECT_FALSE(RasterTarget::of(&painter));
}

TEST(OpaqueRuns, RefusesAPictureWithPartlyClearPixels)
{
    QImage soft = lampPicture();
    soft.setPixel(0, 0, qRgba(60, 0, 0, 128));
    EXPECT_FALSE(OpaqueRuns::of(soft));
    const std::optional<OpaqueRuns> runs = OpaqueRuns::of(lampPicture());
    ASSERT_TRUE(runs);
    int pixels = 0;
    for (const OpaqueRuns::Run& run : runs->runs())
        pixels += run.length;
    EXPECT_GT(pixels, 30);
    EXPECT_LT(pixels, 64);
}

// A bar's rules and ticks: set down as their rows and columns of pixels, ends included, as Qt
// strokes them; a line it cannot set down that way is stroked.
TEST(FixedLine, PaintsThePixelsQtStrokes)
{
    const QLineF lines[] = {QLineF(5, 2, 5, 28), QLineF(2, 30, 38, 30), QLineF(36, 25, 22, 25), QLineF(21, 3, 24, 12)};
    for (const QLineF& line : lines) {
        const QPen pen(QColor(102, 102, 102));
        const QStyleOptionGraphicsItem option;
        FixedLine fixed(line, pen);
        QGraphicsLineItem plain(line);
        plain.setPen(pen);
        const QImage direct = painted(QImage::Format_RGB32, [&](QPainter& p) {
            p.translate(1, 0);
            fixed.paint(&p, &option, nullptr);
        });
        const QImage stroked = painted(QImage::Format_RGB32, [&](QPainter& p) {
            p.translate(1, 0);
            plain.paint(&p, &option, nullptr);
        });
        EXPECT_EQ(direct, stroked) << line.x1() << "," << line.y1() << " " << line.x2() << "," << line.y2();
        EXPECT_NE(stroked, painted(QImage::Format_RGB32, [](QPainter&) {}));
    }
}
