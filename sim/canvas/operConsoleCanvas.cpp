/*
 * Gives each console line a fixed box and a clipped label on the display list, then only swaps the
 * labels' texts. The constructor stores the item indexes by line number, and showLine() uses them,
 * so its line must be 0 to 8.
 */
#include "canvas/operConsoleCanvas.h"

namespace {
constexpr int padding = 1; // between a label's edge and its text
}

OperConsoleCanvas::OperConsoleCanvas(const CanvasMeasure& measure_, int fo)
    : list(width, height, "midnightblue"), measure(measure_), points(12 + fo)
{
    const double w = lineWidth * measure.digitWidth(points) + 2 * padding;
    const double h = measure.lineHeight(points) + 2 * padding;
    for (int i = 0; i < lineCount; ++i) {
        Line& line = operlines[static_cast<std::size_t>(i)];
        const double x = 5, y = 18 * i + 6;
        line.box = list.add(CanvasItem::fill("midnightblue", x, y, w, h));
        CanvasItem text = CanvasItem::label("", points, "white", x + padding, y + padding, 0, 0);
        text.clip = CanvasBox{x, y, w, h}; // the console keeps the whole text
        line.label = list.add(text);
    }
    list.takeChanges(); // the first paint paints it whole
}

void OperConsoleCanvas::showLine(int line, const std::string& text)
{
    const DisplayList::Index i = operlines[static_cast<std::size_t>(line)].label;
    if (list[i].text == text)
        return;
    // The copy carries over the line's place, colour and clip, so only the text needs setting and
    // measuring.
    CanvasItem next = list[i];
    next.text = text;
    measure.fit(next);
    list.set(i, next);
}
