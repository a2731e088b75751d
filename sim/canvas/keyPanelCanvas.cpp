/*
 * Builds the key panel's display list and keeps its clock up to date. The constructor adds the
 * logo, the grill and the clock first and the key rows after them, so the rows are painted on top.
 * Each row picture then updates the shared list by itself when a key sends a notice. The panel and
 * the measure are held by reference further down and must outlive this object.
 */
#include "canvas/keyPanelCanvas.h"

#include <stdexcept>

namespace {

constexpr int padding = 1; // between a label's box and its text

CanvasItem centredPicture(const CanvasMeasure& measure, const std::string& name, double cx, double cy)
{
    const CanvasMeasure::Size size = measure.picture(name);
    return CanvasItem::picture(name, cx - size.width / 2.0, cy - size.height / 2.0, size.width, size.height);
}

} // namespace

KeyPanelCanvas::KeyPanelCanvas(KeyPanel& panel, const CanvasMeasure& measure_, int fs)
    : list(width, height, "grey83"), measure(measure_), clockPoints(14 + fs)
{
    logo = list.add(centredPicture(measure, "logo", 90, 140));
    grill = list.add(centredPicture(measure, "grill", 470, 125));
    const double w = 2 * measure.digitWidth(clockPoints) + 2 * padding;
    const double h = measure.lineHeight(clockPoints) + 2 * padding;
    for (int i = 0; i < 3; ++i) {
        Label& label = clockdata[static_cast<std::size_t>(i)];
        // Label 0 stands at x 90, label 1 at 65 and label 2 at 40.
        const CanvasItem box = CanvasItem::fill("grey10", 90 - 25 * i, 240, w, h);
        label.box = list.add(box);
        label.text = list.add(clockText(box, ""));
    }
    rows.reserve(panel.keygroups.size());
    for (keyBar* row : panel.keygroups)
        rows.push_back(std::make_unique<KeyRowPicture>(*row, list, measure, fs));
    list.takeChanges(); // the first paint paints it whole
}

// The digits sit in the box's bottom right-hand corner.
CanvasItem KeyPanelCanvas::clockText(const CanvasItem& box, std::string text) const
{
    CanvasItem item = CanvasItem::label(std::move(text), clockPoints, "darkorange1", 0, 0, 0, 0);
    // The size has to be known before the text can be aligned to the right and bottom edges.
    measure.fit(item);
    item.x = box.x + box.w - padding - item.w;
    item.y = box.y + box.h - padding - item.h;
    return item;
}

void KeyPanelCanvas::showClock(int label, const std::string& text)
{
    const Label& shown = clockdata[static_cast<std::size_t>(label)];
    if (list[shown.text].text == text)
        return;
    list.set(shown.text, clockText(list[shown.box], text));
}

const KeyRowPicture::Key& KeyPanelCanvas::of(const key& k) const
{
    for (const auto& row : rows)
        if (const KeyRowPicture::Key* shown = row->of(k))
            return *shown;
    throw std::out_of_range("not a key of this panel");
}

// Replaces the function each row had before; one function serves all the rows.
void KeyPanelCanvas::whenKeysChange(const std::function<void()>& changed)
{
    for (const auto& row : rows)
        row->changed = changed;
}
