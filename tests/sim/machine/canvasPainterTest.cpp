// The canvases painted from their display lists: at any pixel ratio, a picture painted change by
// change is the picture painted whole, and it is painted at the ratio's resolution.

#include "machineRig.h"

#include "canvas/operConsoleCanvas.h"
#include "machine/canvasPainter.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A round lamp, clear at its corners, as the real pictures are.
QPixmap roundLamp(const QColor& colour)
{
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x - 3.5) * (x - 3.5) + (y - 3.5) * (y - 3.5) < 14)
                picture.setPixel(x, y, (x + y < 6 ? colour.lighter() : colour).rgb());
    return QPixmap::fromImage(picture);
}

struct PainterRig : MachineRig {
    PainterRig()
    {
        images.lampOn[0] = roundLamp(Qt::red);
        images.lampOff[0] = roundLamp(Qt::darkRed);
        images.lampOn[1] = roundLamp(Qt::yellow);
    }
};

// The same list painted whole, afresh, at that ratio (called once the list's changes are taken).
QImage paintedWhole(DisplayList& list, const PanelMeasure& measure, qreal ratio)
{
    CanvasPainter fresh(list, measure);
    fresh.paintChanges(list, ratio);
    return fresh.image();
}

struct RatioCase {
    const char* name;
    qreal ratio;
};

class PaintedByChanges : public ::testing::TestWithParam<RatioCase> {};

// Today's fault at 1.5: a lamp that changes must not take the top pixel row off the bit number
// under it, nor anything else off its neighbours.
TEST_P(PaintedByChanges, IsThePicturePaintedWhole)
{
    const qreal ratio = GetParam().ratio;
    PainterRig rig;
    Machine& m = rig.machine;
    MachineView& v = rig.view;
    CanvasPainter lamps(v.lampPanel.list, rig.measure);
    CanvasPainter map(v.memoryMap.list, rig.measure);
    lamps.paintChanges(v.lampPanel.list, ratio);
    map.paintChanges(v.memoryMap.list, ratio);
    EXPECT_EQ(lamps.image().size(), QSize(545, 330) * ratio);
    EXPECT_EQ(lamps.image().devicePixelRatio(), ratio);

    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"lamps", [&] { m.setRegister(0, 0xFFFF); }},
        {"fewer lamps", [&] { m.setRegister(0, 0x8001); }},
        {"a break lamp", [&] { v.reg(3).show_break_lamp(true); }},
        {"a store and the PC", [&] {
             m.storeWord(0x11, 0xB105);
             m.movePc(0x11);
         }},
        {"the PC again", [&] { m.movePc(0x12); }},
        {"a mark", [&] { m.setBreakMark(0x11, true); }},
        {"the read-outs", [&] {
             for (RegisterBar* bar : v.lampBars)
                 bar->dechex_on();
             m.setRegister(5, 0x7FFF);
         }},
        {"the tape deck", [&] { v.memoryMap.tapedeck.move_tape(4, 0xA); }},
        {"a cleared memory", [&] { m.clr_memory(); }},
    };
    for (const auto& s : steps) {
        s.change();
        v.flush();
        lamps.paintChanges(v.lampPanel.list, ratio);
        map.paintChanges(v.memoryMap.list, ratio);
        EXPECT_EQ(lamps.image(), paintedWhole(v.lampPanel.list, rig.measure, ratio)) << "lamp panel after " << s.what;
        EXPECT_EQ(map.image(), paintedWhole(v.memoryMap.list, rig.measure, ratio)) << "memory map after " << s.what;
    }

    OperConsoleCanvas console(rig.measure, -2);
    CanvasPainter oper(console.list, rig.measure);
    oper.paintChanges(console.list, ratio);
    console.showLine(2, "$0041   65      A");
    console.showLine(3, std::string(80, 'W'));
    oper.paintChanges(console.list, ratio);
    console.showLine(3, "short");
    oper.paintChanges(console.list, ratio);
    EXPECT_EQ(oper.image(), paintedWhole(console.list, rig.measure, ratio)) << "console";
}

INSTANTIATE_TEST_SUITE_P(Ratios, PaintedByChanges,
                         ::testing::Values(RatioCase{"one", 1.0}, RatioCase{"oneAndAHalf", 1.5},
                                           RatioCase{"two", 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// An enlarged picture repeats every pixel in a block of ratio x ratio pixels; a text painted at
// the screen's resolution has blocks whose pixels differ.
TEST(CanvasPainter, PaintsTextsAtTheScreensResolutionNotAnEnlargedPicture)
{
    PainterRig rig;
    CanvasPainter lamps(rig.view.lampPanel.list, rig.measure);
    lamps.paintChanges(rig.view.lampPanel.list, 2.0);
    const QImage& picture = lamps.image();
    const CanvasItem& caption = rig.view.lampPanel.list[rig.view.reg(0).captionItems[1]];
    int unevenBlocks = 0;
    for (int y = int(caption.y) * 2; y < int(caption.y + caption.h) * 2; y += 2)
        for (int x = int(caption.x) * 2; x < int(caption.x + caption.w) * 2; x += 2) {
            const QRgb p = picture.pixel(x, y);
            if (picture.pixel(x + 1, y) != p || picture.pixel(x, y + 1) != p || picture.pixel(x + 1, y + 1) != p)
                ++unevenBlocks;
        }
    EXPECT_GT(unevenBlocks, 10) << "the caption REG-0 drawn in device pixels";

    // A one-pixel rule is two device pixels thick, and stands where the canvas puts it.
    const CanvasItem& rule = rig.view.lampPanel.list[rig.view.reg(0).bytes[0]];
    const QColor grey40 = picture.pixelColor(int(rule.x) * 2, int(rule.y + 5) * 2);
    EXPECT_EQ(grey40, QColor(102, 102, 102));
}

class TextsAsDrawn : public ::testing::TestWithParam<RatioCase> {};

// However a text reaches the picture -- drawn, copied from a picture of it, or put together from
// its characters' pictures -- it has the pixels of the text drawn there with Qt's own layout.
TEST_P(TextsAsDrawn, AtAnyRatioAndPlace)
{
    const qreal ratio = GetParam().ratio;
    const PanelImages images = PanelImages::blank();
    const PanelMeasure measure(images);
    for (const char* background : {"Black", "midnightblue"}) {
        DisplayList list(200, 60, background);
        const struct {
            const char* text;
            int points;
            const char* colour;
            double x, y;
        } texts[] = {{"B105", 10, "limegreen", 35, 5},        {"0000", 10, "pink", 75.5, 5},
                     {"Hex:FFFE  Dec:-2", 8, "grey70", 3.25, 25}, {"7", 8, "grey40", 150.5, 25.5},
                     {"WWWW", 10, "white", 120, 40},           {"$0041   65      A", 10, "white", 2, 40}};
        for (const auto& t : texts) {
            CanvasItem item = CanvasItem::label(t.text, t.points, t.colour, t.x, t.y, 0, 0);
            measure.fit(item);
            list.add(item);
        }
        CanvasPainter painter(list, measure);
        painter.paintChanges(list, ratio);
        for (int again = 0; again < 2; ++again) { // the second time from the pictures
            list.setColour(0, list[0].colour == "limegreen" ? "yellow" : "limegreen");
            list.setColour(0, "limegreen");
            painter.paintChanges(list, ratio);
        }

        QImage drawn((QSizeF(200, 60) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(measure.colour(background));
        QPainter direct(&drawn);
        for (const auto& t : texts) {
            QTextLayout layout(QString::fromLatin1(t.text), measure.font(t.points));
            layout.beginLayout();
            while (layout.createLine().isValid())
                ;
            layout.endLayout();
            direct.setPen(QPen(measure.colour(t.colour)));
            layout.draw(&direct, QPointF(t.x, t.y));
        }
        direct.end();
        EXPECT_EQ(painter.image(), drawn) << "on " << background;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, TextsAsDrawn,
                         ::testing::Values(RatioCase{"one", 1.0}, RatioCase{"oneAndAHalf", 1.5},
                                           RatioCase{"two", 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wrapped text is centred line by line in its width; the picture of it is the layout's own
// drawing, never a row of its characters' pictures set side by side from its left edge.
TEST(CanvasPainter, AWrappedTextIsPaintedAsItsLayoutLaysItOut)
{
    const PanelImages images = PanelImages::blank();
    const PanelMeasure measure(images);
    DisplayList list(120, 60, "Black");
    CanvasItem item = CanvasItem::label("FFFF", 8, "white", 10.5, 10, 0, 0);
    item.wrap = 50; // wider than the word, which stands in its middle
    measure.fit(item);
    list.add(item);
    CanvasPainter painter(list, measure);
    painter.paintChanges(list, 1.0);

    QImage drawn(QSize(120, 60), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(measure.colour("Black"));
    QPainter direct(&drawn);
    direct.setPen(QPen(measure.colour("white")));
    measure.layout(list[0]).draw(&direct, QPointF(list[0].x, list[0].y));
    direct.end();
    EXPECT_EQ(painter.image(), drawn);
}

class PicturesAsDrawn : public ::testing::TestWithParam<RatioCase> {};

// A picture has the pixels Qt's painter gives it at that ratio, at whole and half pixels.
TEST_P(PicturesAsDrawn, AtAnyRatioAndPlace)
{
    const qreal ratio = GetParam().ratio;
    PainterRig rig;
    const PanelMeasure& measure = rig.measure;
    DisplayList list(120, 40, "Black");
    const struct {
        const char* image;
        double x, y;
    } pictures[] = {{"lampOn0", 10, 10}, {"lampOff0", 26, 10}, {"lampOn1", 41.5, 10.5}, {"lampOn0", 100, 20}};
    for (const auto& p : pictures) {
        const QSizeF size = measure.pixmap(p.image).deviceIndependentSize();
        list.add(CanvasItem::picture(p.image, p.x, p.y, size.width(), size.height()));
    }
    CanvasPainter painter(list, measure);
    painter.paintChanges(list, ratio);

    QImage drawn((QSizeF(120, 40) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::black);
    QPainter direct(&drawn);
    for (const auto& p : pictures)
        direct.drawPixmap(QPointF(p.x, p.y), measure.pixmap(p.image));
    direct.end();
    EXPECT_EQ(painter.image(), drawn);
}

INSTANTIATE_TEST_SUITE_P(Ratios, PicturesAsDrawn,
                         ::testing::Values(RatioCase{"one", 1.0}, RatioCase{"oneAndAHalf", 1.5},
                                           RatioCase{"two", 2.0}, RatioCase{"three", 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasPainter, PaintsOnlyWhereSomethingChanged)
{
    PainterRig rig;
    Machine& m = rig.machine;
    CanvasPainter lamps(rig.view.lampPanel.list, rig.measure);
    lamps.paintChanges(rig.view.lampPanel.list, 1.5);
    m.setRegister(7, 1);
    rig.view.flush();
    const QRegion painted = lamps.paintChanges(rig.view.lampPanel.list, 1.5);
    const CanvasItem& lamp = rig.view.lampPanel.list[rig.view.reg(7).lamps.lampItem(15)];
    EXPECT_EQ(painted.boundingRect(), QRectF(lamp.x, lamp.y, lamp.w, lamp.h).toAlignedRect());
    EXPECT_TRUE(lamps.paintChanges(rig.view.lampPanel.list, 1.5).isEmpty()) << "nothing new";
}

} // namespace

// The picture's painter stays open from paint to paint; a copy of the picture taken between two
// paints still shows what it showed, at every ratio, and the picture itself goes on changing.
TEST(CanvasPainter, AKeptCopyOfThePictureKeepsItsPixels)
{
    const PanelImages images = PanelImages::blank();
    const PanelMeasure measure(images);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        DisplayList list(40, 20, "Black");
        const DisplayList::Index box = list.add(CanvasItem::fill("red", 5, 5, 10, 10));
        CanvasPainter painter(list, measure);
        painter.paintChanges(list, ratio);
        const QPoint inside = (QPointF(10, 10) * ratio).toPoint();
        for (const char* colour : {"yellow", "blue"}) {
            const QImage kept = painter.image();
            const QImage pixels = kept.copy();
            list.setColour(box, colour);
            painter.paintChanges(list, ratio);
            EXPECT_EQ(kept, pixels) << "at " << ratio << ", painting " << colour;
            EXPECT_EQ(painter.image().pixelColor(inside), measure.colour(colour)) << "at " << ratio;
        }
    }
}

class OutlinesAsDrawn : public ::testing::TestWithParam<RatioCase> {};

// An outline has the pixels Qt's painter strokes for it at that ratio: on whole and half pixels,
// thin and thick, as small as a pixel, in an opaque and a see-through colour.
TEST_P(OutlinesAsDrawn, AtAnyRatioAndPlace)
{
    const qreal ratio = GetParam().ratio;
    const PanelImages images = PanelImages::blank();
    const PanelMeasure measure(images);
    const struct {
        const char* colour;
        double x, y, w, h;
        int pen;
    } outlines[] = {{"limegreen", 33, 38, 34, 14, 1}, {"orange", 31, 36, 38, 18, 1}, {"darkorange1", 2, 2, 95, 40, 1},
                    {"yellow", 80, 5, 1, 1, 1},      {"pink", 84, 5, 3, 1, 1},     {"red", 90.5, 10.5, 12, 8, 1},
                    {"white", 60, 20, 10, 10, 2},    {"#80ff0000", 10, 30, 20, 8, 1}};
    DisplayList list(120, 60, "Black");
    for (const auto& o : outlines) {
        CanvasItem item = CanvasItem::outline(o.colour, o.x, o.y, o.w, o.h);
        item.pen = o.pen;
        list.add(item);
    }
    CanvasPainter painter(list, measure);
    painter.paintChanges(list, ratio);

    QImage drawn((QSizeF(120, 60) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::black);
    QPainter direct(&drawn);
    for (const auto& o : outlines) {
        direct.setPen(QPen(measure.colour(o.colour), o.pen));
        direct.setBrush(Qt::NoBrush);
        direct.drawRect(QRectF(o.x, o.y, o.w, o.h));
    }
    direct.end();
    EXPECT_EQ(painter.image(), drawn);
}

INSTANTIATE_TEST_SUITE_P(Ratios, OutlinesAsDrawn,
                         ::testing::Values(RatioCase{"one", 1.0}, RatioCase{"oneAndAHalf", 1.5},
                                           RatioCase{"two", 2.0}, RatioCase{"three", 3.0}, RatioCase{"four", 4.0}),
                         [](const auto& info) { return std::string(info.param.name); });

class LinesAsDrawn : public ::testing::TestWithParam<RatioCase> {};

// A line has the pixels Qt's painter strokes for it at that ratio: level and upright either way,
// a single point, slanted, on half pixels, and in a see-through colour.
TEST_P(LinesAsDrawn, AtAnyRatioAndPlace)
{
    const qreal ratio = GetParam().ratio;
    const PanelImages images = PanelImages::blank();
    const PanelMeasure measure(images);
    const struct {
        const char* colour;
        double x1, y1, x2, y2;
    } lines[] = {{"grey40", 11, 30, 11, 40},  {"grey40", 16, 15, 100, 15}, {"white", 50, 45, 20, 45},
                 {"yellow", 60, 50, 60, 35},  {"pink", 70, 5, 70, 5},     {"red", 80, 5, 110, 25},
                 {"orange", 90.5, 30, 90.5, 50}, {"#80ff0000", 5, 55, 40, 55}};
    DisplayList list(120, 60, "Black");
    for (const auto& l : lines)
        list.add(CanvasItem::line(l.colour, l.x1, l.y1, l.x2, l.y2));
    CanvasPainter painter(list, measure);
    painter.paintChanges(list, ratio);

    QImage drawn((QSizeF(120, 60) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::black);
    QPainter direct(&drawn);
    for (const auto& l : lines) {
        direct.setPen(QPen(measure.colour(l.colour)));
        direct.drawLine(QLineF(l.x1, l.y1, l.x2, l.y2));
    }
    direct.end();
    EXPECT_EQ(painter.image(), drawn);
}

INSTANTIATE_TEST_SUITE_P(Ratios, LinesAsDrawn,
                         ::testing::Values(RatioCase{"one", 1.0}, RatioCase{"oneAndAHalf", 1.5},
                                           RatioCase{"two", 2.0}, RatioCase{"three", 3.0}, RatioCase{"four", 4.0}),
                         [](const auto& info) { return std::string(info.param.name); });
