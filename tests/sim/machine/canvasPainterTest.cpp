// The canvases painted from their display lists: at any pixel ratio, a picture painted change by
// change is the picture painted whole, and it is painted at the ratio's resolution.

#include "machineRig.h"

#include "canvas/operConsoleCanvas.h"
#include "machine/canvasPainter.h"

#include <QImage>
#include <QPainter>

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
