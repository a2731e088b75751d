#include "pageKeys.h"

#include "switches/functionKeys.h"
#include "switches/keyBar.h"

#include <algorithm>
#include <sstream>

namespace {

const char* const keyColourNames[5] = {"Black", "Red", "Grey", "White", "Green"};

std::string keyImage(const key& k)
{
    const std::string colour = keyColourNames[std::clamp(k.color, 0, 4)];
    switch (k.paddle()) {
    case key::down:
        return colour + "KeyDownS";
    case key::up:
        return colour + "KeyUpS";
    default:
        return colour + "KeyOffS";
    }
}

} // namespace

std::vector<std::string> wrappedLines(const std::string& text, double width, int points, const CanvasMeasure& measure)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + ' ' + word;
        if (!line.empty() && measure.text(points, longer).width > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

namespace {

constexpr int labelLines = 3; // a key's label never takes more

// A row's caption centred on its line over the keys, when it has one.
void addCaption(DisplayList& list, const keyBar& row, const CanvasMeasure& measure, int points)
{
    if (row.label.empty())
        return;
    const double half = row.lineLength / 2.0;
    list.add(CanvasItem::line("black", row.x, row.y, row.x + half, row.y));
    CanvasItem caption = CanvasItem::label(row.label, points, "black", 0, 0, 0, 0);
    measure.fit(caption);
    caption.x = row.x + row.switches * row.gap / 2.0 - 2 - caption.w / 2;
    caption.y = row.y - 2 - caption.h / 2;
    list.add(caption);
    list.add(CanvasItem::line("black", row.x + half + row.labelLength, row.y,
                              row.x + (row.switches - 1) * row.gap + key::width, row.y));
}

} // namespace

KeyItems::KeyItems(key& k_, DisplayList& list_, const CanvasMeasure& measure_, int points_)
    : k(k_), list(list_), measure(measure_), points(points_)
{
    image = list.add(picture());
    for (int i = 0; i < labelLines; ++i) {
        down.push_back(list.add(CanvasItem::label("", points, "black", 0, 0, 0, 0)));
        up.push_back(list.add(CanvasItem::label("", points, "black", 0, 0, 0, 0)));
    }
    placeLabels();
    k.watch(this);
}

KeyItems::~KeyItems() { k.watch(nullptr); }

void KeyItems::keyChanged(const key&, Change change)
{
    if (change == Change::labels)
        placeLabels();
    else
        list.set(image, picture());
}

CanvasItem KeyItems::picture() const { return CanvasItem::picture(keyImage(k), k.x, k.y, key::width, key::height); }

// The lower label hangs from below the key, the upper one stands on its top.
void KeyItems::placeLabels()
{
    place(down, wrappedLines(k.labelDown, k.lwidth, points, measure), k.y + 43, false);
    place(up, wrappedLines(k.labelUp, k.lwidth, points, measure), k.y + 10, true);
}

void KeyItems::place(const std::vector<DisplayList::Index>& items, const std::vector<std::string>& lines, double y,
                     bool above)
{
    const double step = measure.lineHeight(points);
    const std::size_t count = std::min(lines.size(), items.size());
    double top = above ? y - step * static_cast<double>(count) : y;
    for (std::size_t i = 0; i < items.size(); ++i) {
        CanvasItem text = CanvasItem::label(i < count ? lines[i] : "", points, "black", 0, 0, 0, 0);
        measure.fit(text);
        text.x = k.x + 10 - text.w / 2;
        text.y = top;
        text.visible = i < count;
        top += step;
        list.set(items[i], text);
    }
}

bool pressFunctionKey(const std::string& name, bool repeated, Machine& machine, KeyPanel& panel,
                      FunctionKeyEffect& effect)
{
    const functionKeys::FunctionKey* found = functionKeys::find(name);
    if (!found)
        return false;
    effect = {};
    if (repeated && !found->repeats)
        return true;
    if (name == "F1")
        effect.list = functionKeys::listing();
    else if (name == "F2")
        effect.toFront = "editor";
    else if (name == "F3")
        effect.toFront = "memory";
    else if (name == "F4")
        effect.toFront = "oper";
    else if (name == "F5")
        functionKeys::downOrMiddle(panel.runStepKey());
    else if (name == "F6")
        functionKeys::downOrMiddle(panel.brkSlowKey());
    else if (name == "F7")
        functionKeys::step(panel.runStepKey());
    else if (name == "F8")
        functionKeys::stepBack(machine);
    else if (name == "F9")
        functionKeys::watchCell(machine);
    else if (name == "F10")
        functionKeys::stepOver(machine);
    else if (name == "Shift+F11")
        functionKeys::stepOut(machine);
    return true;
}

KeypadCanvas::KeypadCanvas(KeypadSwitches& keypad, const CanvasMeasure& measure_, int fs)
    : list(width, height, "grey83"), measure(measure_)
{
    for (keyBar* row : keypad.operkeygroups) {
        for (const auto& k : row->bank)
            keys.push_back(std::make_unique<KeyItems>(*k, list, measure, 6 + fs));
        addCaption(list, *row, measure, 8 + fs);
    }
    const int points = 12 + fs;
    for (int i = 0; i < 4; ++i) {
        const double x = 102 - 23 * i, y = 135;
        list.add(CanvasItem::fill("grey83", x, y, measure.digitWidth(points), measure.lineHeight(points)));
        digits[static_cast<std::size_t>(i)] = list.add(CanvasItem::label("", points, "grey40", x, y, 0, 0));
    }
    // A pen three pixels wide along the frame's edges.
    for (int i = 0; i < 3; ++i)
        frame[static_cast<std::size_t>(i)] =
            list.add(CanvasItem::outline("darkorange1", 1 + i, 1 + i, width - 7 - 2 * i, height - 7 - 2 * i).hidden());
    list.takeChanges();
}

KeypadCanvas::~KeypadCanvas() = default;

void KeypadCanvas::showDigit(int position, const std::string& digit)
{
    const DisplayList::Index at = digits.at(static_cast<std::size_t>(position));
    CanvasItem item = list[at];
    item.text = digit;
    measure.fit(item);
    list.set(at, item);
}

void KeypadCanvas::showWaiting(bool waiting)
{
    for (const DisplayList::Index i : frame)
        list.setVisible(i, waiting);
}
