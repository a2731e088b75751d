/*
 * Draws one register as a lamp row with tick marks, bit numbers and a captioned rule, plus a
 * hidden break lamp and a hidden hex and decimal read-out. The constructor adds all the items
 * once; later calls change them by index. set_bits() passes the value to the lamps and takes back
 * what they hold, and show_readout() swaps the bit numbers and nibble ticks for the read-out.
 */
#include "canvas/registerBar.h"

#include <cstdio>

namespace {

const std::string rule = "grey40";
const std::string caption = "grey70";

// A text placed by its centre.
CanvasItem centredText(const CanvasMeasure& measure, std::string text, int points, std::string colour, double cx,
                       double cy)
{
    // The centre first serves as the top-left corner; once fit() has given the size, the item
    // moves back by half of it. A text 50 wide centred on 100 starts at 75.
    CanvasItem item = CanvasItem::label(std::move(text), points, std::move(colour), cx, cy, 0, 0);
    measure.fit(item);
    item.x -= item.w / 2;
    item.y -= item.h / 2;
    return item;
}

} // namespace

RegisterBar::RegisterBar(DisplayList& list_, const CanvasMeasure& measure_, int x_, int y_, std::string label_, int fs)
    : x(x_), y(y_), label(std::move(label_)), list(list_), lamps(list_, measure_, x_, y_, gap, bits, 0),
      measure(measure_), points(8 + fs)
{
    // Running up to and including bits / 4 adds the tick that closes the row at its right end.
    for (int k = 0; k <= bits / 4; ++k) {
        const int at = x + k * 4 * gap;
        nibbles.push_back(list.add(CanvasItem::line(rule, at, y + 15, at, y + 25)));
    }
    for (int k = 0; k <= bits / 8; ++k) {
        const int at = x + k * 8 * gap;
        bytes.push_back(list.add(CanvasItem::line(rule, at, y + 10, at, y + 25)));
    }
    // The caption sits in a gap of eight pixels a character between the two halves of the rule.
    const int labelLength = 8 * static_cast<int>(label.size());
    // A caption of five characters takes 40 pixels out of the rule, and the rest is split evenly
    // to its left and right.
    const int lineLength = bits * gap - labelLength;
    captionItems.push_back(list.add(CanvasItem::line(rule, x + 5, y, x + lineLength / 2, y)));
    captionItems.push_back(list.add(centredText(measure, label, points, caption, x + bits * gap / 2.0, y - 2)));
    captionItems.push_back(
        list.add(CanvasItem::line(rule, x + bits * gap - 5, y, x + lineLength / 2 + labelLength, y)));
    for (int b = 0; b < bits / 8; ++b)
        for (int j = 0; j < 8; ++j)
            numbers.push_back(list.add(centredText(measure, std::to_string(j), points, rule,
                                                   x + b * 8 * gap + j * gap + gap / 2, y + 18)));

    const CanvasMeasure::Size lampSize = measure.picture("lampOn1");
    breaklamp = list.add(
        CanvasItem::picture("lampOn1", x + 8 - lampSize.width / 2.0, y + 20 - lampSize.height / 2.0, lampSize.width,
                            lampSize.height)
            .hidden());
    nonbin = list.add(centredText(measure, readout(), points, caption, x + 10 * gap, y + 20).hidden());
}

void RegisterBar::set_bits(int value)
{
    lamps.set_bits(value);
    // Read back from the lamps because they mask and may shorten the value, so the read-out agrees
    // with what is lit.
    const int v = get_bits();
    // readoutValue is empty until the first call, so even a first value of 0 gets past this test
    // and turns the read-out from Hex:0000 into Hex:0.
    if (readoutValue == v)
        return;
    readoutValue = v;
    // Laying out a text costs more than the rest of an instruction: a hidden read-out is laid
    // out only when it is shown.
    if (readoutShown())
        placeReadout();
}

void RegisterBar::show_break_lamp(bool lit) { list.setVisible(breaklamp, lit); }

void RegisterBar::show_readout(bool shown)
{
    for (DisplayList::Index i : numbers)
        list.setVisible(i, !shown);
    for (DisplayList::Index i : nibbles)
        list.setVisible(i, !shown);
    // Catches up on values that arrived while the read-out was hidden, before it becomes visible.
    if (shown)
        placeReadout();
    list.setVisible(nonbin, shown);
}

void RegisterBar::placeReadout()
{
    // A new text has a new width, so the item is rebuilt round the same centre, and the visibility
    // of the old one is copied over.
    CanvasItem text = centredText(measure, readout(), points, caption, x + 10 * gap, y + 20);
    text.visible = list[nonbin].visible;
    list.set(nonbin, text);
}

std::string RegisterBar::readout() const
{
    if (!readoutValue)
        return "Hex:0000  Dec:0"; // as drawn before the bar has held a value
    const int v = *readoutValue;
    char text[32];
    // The decimal is the signed 16-bit reading: FFFE is 65534, shown as 65534 - 65536 = -2, while
    // 7FFF stays 32767.
    std::snprintf(text, sizeof text, "Hex:%X  Dec:%d", v, v >= 32768 ? v - 65536 : v);
    return text;
}
