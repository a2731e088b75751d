/*
 * Holds a canvas's items in painting order and collects what must be painted again. Items come
 * from the CanvasItem factories, texts are sized by CanvasMeasure::fit, and DisplayList keeps each
 * one's reach beside it. A change goes through set, or a shortcut in setPicture, which notes the
 * item once and hands its visible places to markArea, where near areas are joined. takeChanges
 * passes that record on and starts an empty one. The marked flags mirror pending.items, so the two
 * have to change together.
 */
#include "canvas/displayList.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Boxes that only share an edge do not intersect: with x from 0 to 10 and from 10 to 20, the
// strict comparison 10 < 10 fails.
bool CanvasBox::intersects(const CanvasBox& o) const
{
    return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

CanvasBox CanvasBox::united(const CanvasBox& o) const
{
    // An empty box must not count: a default one lies at the origin and would stretch the union to
    // (0, 0).
    if (empty())
        return o;
    if (o.empty())
        return *this;
    const double left = std::min(x, o.x), top = std::min(y, o.y);
    return {left, top, std::max(x + w, o.x + o.w) - left, std::max(y + h, o.y + o.h) - top};
}

CanvasBox CanvasBox::intersected(const CanvasBox& o) const
{
    const double left = std::max(x, o.x), top = std::max(y, o.y);
    const double right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
    // Boxes that miss each other give the all-zero box instead of negative sizes, so all such
    // results compare equal.
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

CanvasBox CanvasBox::grown(double margin) const { return {x - margin, y - margin, w + 2 * margin, h + 2 * margin}; }

CanvasBox CanvasMeasure::ink(int points, const std::string& text) const
{
    const Size size = this->text(points, text);
    return {0, 0, size.width, size.height};
}

CanvasMeasure::Size CanvasMeasure::wrapped(int points, const std::string& text, double width) const
{
    return {width, double(wrappedLines(points, text, width).size() * lineHeight(points))};
}

// For "ab cd" the words are cut at 0 and 3; if "ab cd" is wider than the width, the lines are "ab"
// and "cd". An empty text still gives one empty line, and so one line's height.
std::vector<std::string> CanvasMeasure::wrappedLines(int points, const std::string& text, double width) const
{
    // Word by word: a word goes on the line while the line still fits.
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t space = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, space - at);
        const std::string longer = line.empty() ? word : line + ' ' + word;
        // A word too wide by itself is not broken: on an empty line it is taken whatever its
        // width, so a line may be wider than asked.
        if (!line.empty() && this->text(points, longer).width > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = space + 1;
    }
    lines.push_back(line);
    return lines;
}

// Only the size and the ink are set. Callers that centre or right-align a text must fit it first
// and work out x and y from the new size.
void CanvasMeasure::fit(CanvasItem& item) const
{
    if (item.wrap > 0) {
        const Size size = wrapped(item.points, item.text, item.wrap);
        item.w = size.width;
        item.h = size.height;
        if (item.text.empty())
            item.ink.reset();
        else
            item.ink = CanvasBox{0, 0, size.width, size.height};
        return;
    }
    const Size size = text(item.points, item.text);
    item.w = size.width;
    item.h = size.height;
    if (item.text.empty())
        item.ink.reset();
    else
        item.ink = ink(item.points, item.text);
}

CanvasItem CanvasItem::picture(std::string image, double x, double y, double w, double h)
{
    CanvasItem item;
    item.kind = Kind::Picture;
    item.image = std::move(image);
    item.x = x, item.y = y, item.w = w, item.h = h;
    return item;
}

CanvasItem CanvasItem::fill(std::string colour, double x, double y, double w, double h)
{
    CanvasItem item;
    item.kind = Kind::Fill;
    item.colour = std::move(colour);
    item.x = x, item.y = y, item.w = w, item.h = h;
    return item;
}

CanvasItem CanvasItem::outline(std::string colour, double x, double y, double w, double h)
{
    CanvasItem item = fill(std::move(colour), x, y, w, h);
    item.kind = Kind::Outline;
    return item;
}

// The size is signed, so the direction survives: (10, 5) to (4, 9) is stored as w -6 and h 4.
CanvasItem CanvasItem::line(std::string colour, double x1, double y1, double x2, double y2)
{
    CanvasItem item = fill(std::move(colour), x1, y1, x2 - x1, y2 - y1);
    item.kind = Kind::Line;
    return item;
}

CanvasItem CanvasItem::label(std::string text, int points, std::string colour, double x, double y, double w, double h)
{
    CanvasItem item = fill(std::move(colour), x, y, w, h);
    item.kind = Kind::Text;
    item.text = std::move(text);
    item.points = points;
    return item;
}

CanvasItem CanvasItem::hidden() const
{
    CanvasItem item = *this;
    item.visible = false;
    return item;
}

// Visibility plays no part here: a hidden item has a reach too, and mark decides whether it
// counts.
CanvasBox CanvasItem::reach() const
{
    CanvasBox box;
    switch (kind) {
    case Kind::Picture:
    case Kind::Fill:
        box = {x, y, w, h};
        break;
    case Kind::Outline:
        // The division is a whole-number one: a pen of 1 gives a margin of 1 and a pen of 3 gives
        // 2, still more than the 0.5 and 1.5 pixels the pen extends.
        box = CanvasBox{x, y, w, h}.grown(pen / 2 + 1); // a pixel beyond the pen's half
        break;
    case Kind::Line:
        // Turned into a box with positive sizes, since a line drawn leftwards or upwards would
        // otherwise count as empty. The one from (10, 5) to (4, 9) reaches from (3, 4) to (11,
        // 10).
        box = CanvasBox{std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h)}.grown(1);
        break;
    case Kind::Text:
        // Without ink, as for an empty text or one never fitted, the laid-out box stands in with a
        // wider margin.
        box = ink ? CanvasBox{x + ink->x, y + ink->y, ink->w, ink->h}.grown(1) : CanvasBox{x, y, w, h}.grown(2);
        break;
    }
    return clip ? box.intersected(*clip) : box;
}

DisplayList::DisplayList(int width, int height, std::string background)
    : canvasWidth(width), canvasHeight(height), backgroundColour(std::move(background))
{
}

DisplayList::Index DisplayList::add(CanvasItem item)
{
    // Taken before the move below empties the item's strings.
    reaches.push_back(item.reach());
    entries.push_back(std::move(item));
    marked.push_back(false);
    const Index i = entries.size() - 1;
    // A hidden item stands for the state before, so only the new item's own place is marked.
    mark(i, CanvasItem().hidden());
    return i;
}

void DisplayList::set(Index i, const CanvasItem& item)
{
    if (entries[i] == item)
        return;
    CanvasItem before = std::exchange(entries[i], item);
    const CanvasBox reach = entries[i].reach();
    // The old reach is noted and the cached one replaced before mark runs, because mark reads the
    // new place from reaches and works out the old one from the item before.
    if (!(reach == reaches[i])) {
        pending.moved.push_back({i, reaches[i]});
        reaches[i] = reach;
    }
    mark(i, before);
}

void DisplayList::setVisible(Index i, bool visible)
{
    if (entries[i].visible == visible)
        return;
    CanvasItem next = entries[i];
    next.visible = visible;
    set(i, next);
}

void DisplayList::setColour(Index i, const std::string& colour)
{
    if (entries[i].colour == colour)
        return;
    CanvasItem next = entries[i];
    next.colour = colour;
    set(i, next);
}

void DisplayList::setPicture(Index i, const std::string& image, double w, double h)
{
    CanvasItem& item = entries[i];
    if (item.image == image && item.w == w && item.h == h)
        return;
    // The reach does not depend on the image's name, so the item can be changed where it stands,
    // without a copy, and its one area marked once.
    if (item.w == w && item.h == h) { // the same pixels, painted again
        item.image = image;
        if (item.visible)
            markArea(reaches[i]);
        if (!marked[i]) {
            marked[i] = true;
            pending.items.push_back(i);
        }
        return;
    }
    CanvasItem next = item;
    next.image = image;
    next.w = w;
    next.h = h;
    set(i, next);
}

void DisplayList::mark(Index i, const CanvasItem& before)
{
    if (before.visible)
        markArea(before.reach());
    if (entries[i].visible)
        markArea(reaches[i]);
    // The flag keeps an item that changes several times from being listed twice.
    if (!marked[i]) {
        marked[i] = true;
        pending.items.push_back(i);
    }
}

// Areas near one another are painted as one: the lamps a register write changes are one area,
// painted in one pass over the items instead of one pass a lamp.
namespace {
constexpr double mergeDistance = 80; // found by measuring: fewer passes outweigh the items painted again
}

// Cuts the area to the canvas, then joins it with every pending area less than the merge distance
// away, both across and down. With areas at x 0 to 10 and 100 to 110 in the same rows, a new one
// at 50 to 60 first becomes 0 to 60 and then 0 to 110.
void DisplayList::markArea(const CanvasBox& area)
{
    const CanvasBox canvas{0, 0, static_cast<double>(canvasWidth), static_cast<double>(canvasHeight)};
    CanvasBox box = area.intersected(canvas);
    if (box.empty())
        return;
    // Each join makes the box larger, so areas already passed over may now be near enough and the
    // search starts again. The break is also needed because erase invalidates the iterator.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = pending.areas.begin(); it != pending.areas.end(); ++it)
            if (it->grown(mergeDistance).intersects(box)) {
                box = box.united(*it);
                pending.areas.erase(it);
                merged = true;
                break;
            }
    }
    pending.areas.push_back(box);
}

DisplayList::Changes DisplayList::takeChanges()
{
    // The flags are cleared while the list of items is still here; one left set would keep that
    // item out of the next record.
    for (Index i : pending.items)
        marked[i] = false;
    // Indices follow the order of adding, which is the painting order, while the items were noted
    // in the order they changed.
    std::sort(pending.items.begin(), pending.items.end());
    return std::exchange(pending, Changes{});
}
