#include "pageKeys.h"

#include "switches/functionKeys.h"
#include "switches/keyBar.h"

#include <algorithm>
#include <sstream>
#include <tuple>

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

// A label broken at its spaces into lines no wider than `width` pixels (a word longer than
// that stands alone on its line).
std::vector<std::string> wrapped(const std::string& text, double width, int points, const CanvasMeasure& measure)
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
    place(down, wrapped(k.labelDown, k.lwidth, points, measure), k.y + 43, false);
    place(up, wrapped(k.labelUp, k.lwidth, points, measure), k.y + 10, true);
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

KeyPanelCanvas::KeyPanelCanvas(KeyPanel& panel, const CanvasMeasure& measure_, int fs_)
    : list(KeyPanel::width, KeyPanel::height, "grey83"), measure(measure_), fs(fs_)
{
    // The logo and the grill, each centred on its point.
    for (const auto& [name, cx, cy] : {std::tuple{"tavik", 90, 140}, std::tuple{"grill", 470, 125}}) {
        const CanvasMeasure::Size size = measure.picture(name);
        list.add(CanvasItem::picture(name, cx - size.width / 2, cy - size.height / 2, size.width, size.height));
    }
    for (int i = 0; i < 3; ++i)
        addClock(i);
    const int captionPoints = 8 + fs;
    for (keyBar* row : panel.keygroups) {
        for (const auto& k : row->bank)
            keys.push_back(std::make_unique<KeyItems>(*k, list, measure, 6 + fs));
        addCaption(list, *row, measure, captionPoints);
    }
    // The break lamp rows lie on top of the DATA/BREAK and SEL REG keys.
    const int blue = 2;
    dataBreakLamps = std::make_unique<LampRow>(list, measure, 89, 35, 23, 16, blue);
    registerBreakLamps = std::make_unique<LampRow>(list, measure, 185, 175, 23, 4, blue);
    list.takeChanges();
}

KeyPanelCanvas::~KeyPanelCanvas() = default;

// The clock's hours, minutes and seconds: two digits each in dark orange on near black, each
// box's bottom-right corner on its point.
void KeyPanelCanvas::addClock(int i)
{
    const int points = 14 + fs;
    const double w = 2 * measure.digitWidth(points), h = measure.lineHeight(points);
    const double right = 90 - 25 * i, bottom = 240;
    clock[static_cast<std::size_t>(i)].box = list.add(CanvasItem::fill("grey10", right - w, bottom - h, w, h));
    clock[static_cast<std::size_t>(i)].text =
        list.add(CanvasItem::label("", points, "darkorange1", right - w, bottom - h, 0, 0));
}

void KeyPanelCanvas::setClock(int i, const std::string& text)
{
    const ClockBox& box = clock[static_cast<std::size_t>(i)];
    CanvasItem item = list[box.text];
    item.text = text;
    measure.fit(item);
    list.set(box.text, item);
}

void KeyPanelCanvas::showTime(const std::string& hours, const std::string& minutes, const std::string& seconds)
{
    setClock(0, seconds);
    setClock(1, minutes);
    setClock(2, hours);
}

void KeyPanelCanvas::showBreakRows(int dataLamps, int registerLamps)
{
    dataBreakLamps->set_bits(dataLamps);
    registerBreakLamps->set_bits(registerLamps);
}

void bindPanelActions(ActionTable& actions, Machine& machine, KeyPanel& panel, LampPanelCanvas& lamps)
{
    Machine& m = machine;
    KeyPanel& p = panel;
    actions.bind("store_data", [&m, &p](const std::string& text) {
        const Word data = static_cast<Word>(p.datakeys->get_keys());
        if (text == "MEM") {
            const int address = p.addresskeys->get_keys();
            m.rewrite_cell(address, data);
            m.decode_ram(address); // its memory break mark is of no interest here
        } else if (text == "REG") {
            // A value equal to the register's break value only lights its break lamp.
            m.loadRegister(p.controlkeys->get_keys(), data);
        } else if (text == "PC") {
            m.movePc(data & 0xFF);
        } else if (text == "IR") {
            m.loadInstruction(data);
        }
    });
    actions.bind("switch_dec", [&lamps](const std::string&) {
        for (RegisterBar* bar : lamps.lampBars)
            bar->dechex_on();
    });
    actions.bind("switch_bin", [&lamps](const std::string&) {
        for (RegisterBar* bar : lamps.lampBars)
            bar->dechex_off();
    });
    actions.bind("clr_Addkeys", [&p](const std::string&) { p.addresskeys->set_keys(0); });
    actions.bind("inc_Addkeys",
                 [&p](const std::string&) { p.addresskeys->set_keys(std::min(p.addresskeys->get_keys() + 1, 255)); });
    actions.bind("clr_Datakeys", [&p](const std::string&) { p.datakeys->set_keys(0); });
    actions.bind("set_Datakeys", [&p](const std::string&) { p.datakeys->set_keys(0xFFFF); });
}

namespace {

struct FunctionKey {
    const char* name;
    const char* does;
    bool repeats;
};

constexpr FunctionKey functionKeyTable[] = {
    {"F1", "this list of keys", false},
    {"F5", "RUN; during a run, stop it (RUN/STEP key to the middle)", false},
    {"F6", "SLOW on or off (BRK/SLOW key down or to the middle)", false},
    {"F7", "STEP: one instruction; held down, it steps on", true},
    {"F8", "step back: undo the last instruction; held down, it steps back on", true},
};

} // namespace

bool pressFunctionKey(const std::string& name, bool repeated, Machine& machine, KeyPanel& panel, std::string& list)
{
    const auto found = std::find_if(std::begin(functionKeyTable), std::end(functionKeyTable),
                                    [&name](const FunctionKey& f) { return name == f.name; });
    if (found == std::end(functionKeyTable))
        return false;
    if (repeated && !found->repeats)
        return true;
    if (name == "F1") {
        for (const FunctionKey& f : functionKeyTable)
            list += std::string(f.name) + "\t" + f.does + "\n";
    } else if (name == "F5") {
        functionKeys::downOrMiddle(panel.runStepKey());
    } else if (name == "F6") {
        functionKeys::downOrMiddle(panel.brkSlowKey());
    } else if (name == "F7") {
        functionKeys::step(panel.runStepKey());
    } else if (name == "F8") {
        functionKeys::stepBack(machine);
    }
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
