/*
 * Builds the keypad panel's display list once and changes it in place afterwards. The constructor
 * adds the key rows, then the four read-out boxes with their texts, then the hidden frame, and
 * keeps the item indexes so that later calls can reach them. The key rows follow their keys by
 * themselves; whenKeysChange() hands them all the same callback.
 */
#include "canvas/keypadCanvas.h"

namespace {
constexpr int padding = 1; // between a label's box and its text
}

KeypadCanvas::KeypadCanvas(KeypadSwitches& keys, const CanvasMeasure& measure_, int fs)
    : list(width, height, "grey83"), measure(measure_)
{
    rows.reserve(keys.operkeygroups.size());
    for (keyBar* row : keys.operkeygroups)
        rows.push_back(std::make_unique<KeyRowPicture>(*row, list, measure, fs));
    const int points = 12 + fs;
    const double w = measure.digitWidth(points) + 2 * padding;
    const double h = measure.lineHeight(points) + 2 * padding;
    for (int i = 0; i < 4; ++i) {
        Label& label = digits[static_cast<std::size_t>(i)];
        // Index 0 is the rightmost place: x runs 102, 79, 56, 33 as i goes from 0 to 3.
        const double x = 102 - 23 * i, y = 135;
        label.box = list.add(CanvasItem::fill("grey83", x, y, w, h));
        label.text = list.add(CanvasItem::label("", points, "grey40", x + padding, y + padding, 0, 0));
    }
    // The pen stands on the rectangle's edges, half of it outside.
    CanvasItem frame = CanvasItem::outline("darkorange1", 2, 2, width - 5, height - 5);
    frame.pen = cuePen;
    cue = list.add(frame.hidden());
    list.takeChanges(); // the first paint paints it whole
}

void KeypadCanvas::showDigit(int position, const std::string& digit)
{
    const DisplayList::Index i = digits[static_cast<std::size_t>(position)].text;
    // An unchanged digit returns here, before any text is measured.
    if (list[i].text == digit)
        return;
    CanvasItem next = list[i];
    next.text = digit;
    measure.fit(next);
    list.set(i, next);
}

void KeypadCanvas::whenKeysChange(const std::function<void()>& changed)
{
    for (const auto& row : rows)
        row->changed = changed;
}
