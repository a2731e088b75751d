#include "canvas/memoryMapCanvas.h"

#include "core/word.h"

namespace {

// Cell n's text at (35 + 40 j, 39 + 22 r) for row r, column j.
constexpr int cellLeft = 35, cellTop = 39, cellStepX = 40, cellStepY = 22;

const std::string limegreen = "limegreen";
// A colour the map uses for nothing else, so a watch is never taken for a break mark (pink
// text) or the PC (the limegreen underline inside it).
const std::string watchColour = "orange";

} // namespace

ramLocation::ramLocation(DisplayList& list_, int x_, int y_, int points) : x(x_), y(y_), list(list_)
{
    text = list.add(CanvasItem::label(data, points, limegreen, x, y, 0, 0).hidden());
    underline = list.add(CanvasItem::outline(limegreen, x - 2, y - 1, 34, 14).hidden());
    // Two pixels outside the underline, and clear of the neighbours' outlines.
    watch = list.add(CanvasItem::outline(watchColour, x - 4, y - 3, 38, 18).hidden());
}

void ramLocation::setText(const std::string& shown, bool visible, const CanvasMeasure& measure)
{
    CanvasItem next = list[text];
    if (next.text != shown || next.w == 0) {
        next.text = shown;
        measure.fit(next);
    }
    next.visible = visible;
    list.set(text, next);
}

void ramLocation::set_data(const std::string& newData, const CanvasMeasure& measure)
{
    data = newData;
    setText(data, true, measure);
}

// A cleared cell holds 0000 and shows nothing.
void ramLocation::clr_data(const CanvasMeasure& measure)
{
    data = "0000";
    setText(data, false, measure);
}

MessageLine::MessageLine(DisplayList& list_, const CanvasMeasure& measure_, int x, int y, int points)
    : list(list_), measure(measure_)
{
    const CanvasBox box{double(x), double(y), double(measure.digitWidth(points) * widthInCharacters),
                        double(measure.lineHeight(points))};
    background = list.add(CanvasItem::fill("black", box.x, box.y, box.w, box.h));
    CanvasItem text = CanvasItem::label("", points, limegreen, box.x, box.y, 0, 0);
    text.clip = box; // a text longer than the line is cut at its right end
    label = list.add(text);
}

void MessageLine::show(const std::string& text, const std::string& colour)
{
    CanvasItem next = list[label];
    if (next.text != text) {
        next.text = text;
        measure.fit(next);
    }
    next.colour = colour;
    list.set(label, next);
}

namespace {

std::array<std::unique_ptr<ramLocation>, Machine::memorySize> makeCells(DisplayList& list, int points)
{
    std::array<std::unique_ptr<ramLocation>, Machine::memorySize> cells;
    for (int a = 0; a < Machine::memorySize; ++a)
        cells[static_cast<std::size_t>(a)] =
            std::make_unique<ramLocation>(list, cellLeft + cellStepX * (a % 16), cellTop + cellStepY * (a / 16), points);
    return cells;
}

// A label some characters wide: Black on darkgreen, its text centred in a box with a pixel of
// padding, the box placed by its top-left corner.
MemoryMapCanvas::Header header(DisplayList& list, const CanvasMeasure& measure, int points, int x, int y,
                               int widthInChars, const std::string& text)
{
    constexpr int padding = 1;
    const double w = widthInChars * measure.digitWidth(points) + 2 * padding;
    const double h = measure.lineHeight(points) + 2 * padding;
    const CanvasMeasure::Size size = measure.text(points, text);
    MemoryMapCanvas::Header made{text, 0, 0};
    made.box = list.add(CanvasItem::fill("darkgreen", x, y, w, h));
    CanvasItem label = CanvasItem::label(text, points, "Black", x + (w - size.width) / 2, y + (h - size.height) / 2, 0, 0);
    measure.fit(label);
    made.label = list.add(label);
    return made;
}

std::vector<MemoryMapCanvas::Header> makeHeaders(DisplayList& list, const CanvasMeasure& measure, int points,
                                                 bool columns)
{
    const std::string digits = "0123456789ABCDEF";
    std::vector<MemoryMapCanvas::Header> made;
    for (int i = 0; i < 16; ++i)
        made.push_back(columns ? header(list, measure, points, 34 + 40 * i, 15, 3, digits.substr(i, 1))
                               : header(list, measure, points, 5, 37 + 22 * i, 2, digits.substr(i, 1)));
    return made;
}

} // namespace

// Painting order: the cells, then the deck that covers the lower rows when it shows, then the
// headers and the message line in front of it.
MemoryMapCanvas::MemoryMapCanvas(const Machine& machine_, const CanvasMeasure& measure_, int fs)
    : list(width, height, "Black"), memory(makeCells(list, 10 + fs)), tapedeck(list, measure_),
      columnHeaders(makeHeaders(list, measure_, 10 + fs, true)), rowHeaders(makeHeaders(list, measure_, 10 + fs, false)),
      message(list, measure_, 25, 390, 10 + fs), machine(machine_), measure(measure_)
{
    for (auto& cell : memory)
        cell->clr_data(measure);
    list.takeChanges(); // the first paint paints it whole
}

void MemoryMapCanvas::offerCell(std::optional<int> address)
{
    for (const std::optional<int>& a : {offered, address})
        if (a)
            cellChanged(*a);
    offered = address;
}

void MemoryMapCanvas::drawCell(int address)
{
    const Machine::Cell& cell = machine.cell(address);
    ramLocation& drawn = *memory[static_cast<std::size_t>(address)];
    if (cell.shown)
        drawn.set_data(hex4(cell.word), measure);
    else
        drawn.clr_data(measure);
    drawn.setTextColour(offered == address ? "yellow" : cell.breakset ? "pink" : limegreen);
    drawn.setWatched(cell.watched);
}

void MemoryMapCanvas::refresh()
{
    for (int a = 0; a < Machine::memorySize; ++a)
        if (dirtyCells[static_cast<std::size_t>(a)]) {
            dirtyCells[static_cast<std::size_t>(a)] = false;
            drawCell(a);
        }
    if (dirtyPc) {
        dirtyPc = false;
        const std::optional<int> now = machine.pcUnderlined() ? std::optional<int>(machine.memoryLocation()) : std::nullopt;
        if (now != underlinedCell) {
            if (underlinedCell)
                memory[static_cast<std::size_t>(*underlinedCell)]->clear_underline();
            if (now)
                memory[static_cast<std::size_t>(*now)]->set_underline();
            underlinedCell = now;
        }
    }
    if (dirtyMessage) {
        dirtyMessage = false;
        message.show(machine.message(), machine.messageColour());
    }
}
