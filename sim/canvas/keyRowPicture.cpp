/*
 * Draws one row of keys into a shared display list: a picture and two labels for each key, and a
 * caption between two lines if the row has a label. The constructor adds the items and registers
 * with each key; from then on keyChanged finds the key's items by their indices and replaces those
 * the notice concerns. The destructor reads the row again, so the row must outlive its picture.
 */
#include "canvas/keyRowPicture.h"

KeyRowPicture::KeyRowPicture(keyBar& row_, DisplayList& list_, const CanvasMeasure& measure_, int fs)
    : row(row_), list(list_), measure(measure_), labelPoints(6 + fs)
{
    keys.reserve(row.bank.size());
    for (const auto& k : row.bank) {
        const DisplayList::Index image = list.add(keyImage(*k));
        const DisplayList::Index below = list.add(labelBelow(*k));
        const DisplayList::Index above = list.add(labelAbove(*k));
        keys.push_back({k.get(), image, below, above});
        k->watch(this);
    }
    if (row.label.empty())
        return;
    const double half = row.lineLength / 2.0;
    const int x = row.x, y = row.y;
    caption.push_back(list.add(CanvasItem::line("Black", x, y, x + half, y)));
    CanvasItem text = CanvasItem::label(row.label, 8 + fs, "Black", 0, 0, 0, 0);
    text.steady = true;
    measure.fit(text);
    // Centred on half the row's pitch, less 2: a row at x 100 with 4 switches 30 apart has its
    // caption centred at 158.
    text.x = x + row.switches * row.gap / 2.0 - 2 - text.w / 2;
    text.y = y - 2 - text.h / 2;
    caption.push_back(list.add(text));
    caption.push_back(
        list.add(CanvasItem::line("Black", x + half + row.labelLength, y, x + (row.switches - 1) * row.gap + key::width, y)));
}

KeyRowPicture::~KeyRowPicture()
{
    // The keys may live on, and must not send notices to a picture that is gone.
    for (const auto& k : row.bank)
        k->watch(nullptr);
}

// The name joins the paddle's position and the colour's number: a key that is down with colour 3
// gives "keyDown3".
std::string KeyRowPicture::imageOf(const key& k)
{
    const std::string colour = std::to_string(k.color);
    switch (k.paddle()) {
    case key::down:
        return "keyDown" + colour;
    case key::up:
        return "keyUp" + colour;
    default:
        return "keyOff" + colour;
    }
}

CanvasItem KeyRowPicture::keyImage(const key& k) const
{
    return CanvasItem::picture(imageOf(k), k.x, k.y, key::width, key::height);
}

// The labels hang from points above and below the key's centre line, wrapped at the key's
// label width.
CanvasItem KeyRowPicture::labelBelow(const key& k) const
{
    CanvasItem text = CanvasItem::label(k.labelDown, labelPoints, "Black", 0, 0, 0, 0);
    text.wrap = k.lwidth;
    text.steady = true;
    measure.fit(text);
    text.x = k.x + 10 - text.w / 2;
    text.y = k.y + 43;
    return text;
}

CanvasItem KeyRowPicture::labelAbove(const key& k) const
{
    CanvasItem text = CanvasItem::label(k.labelUp, labelPoints, "Black", 0, 0, 0, 0);
    text.wrap = k.lwidth;
    text.steady = true;
    measure.fit(text);
    text.x = k.x + 10 - text.w / 2;
    // The bottom edge is fixed, so more lines grow upwards: a text 24 pixels high starts 14 above
    // the key's top.
    text.y = k.y + 10 - text.h;
    return text;
}

// A key of another row is ignored without calling changed. For a key of this row changed is called
// even when the list already showed the same.
void KeyRowPicture::keyChanged(const key& k, Change change)
{
    const Key* shown = of(k);
    if (!shown)
        return;
    switch (change) {
    case Change::position:
    case Change::colour:
        list.set(shown->image, keyImage(k));
        break;
    case Change::labels:
        // The comparison spares measuring and wrapping a label whose text is the same.
        if (list[shown->labelDown].text != k.labelDown)
            list.set(shown->labelDown, labelBelow(k));
        if (list[shown->labelUp].text != k.labelUp)
            list.set(shown->labelUp, labelAbove(k));
        break;
    }
    if (changed)
        changed();
}

// Keys are told apart by address, so a copy of a key is not found.
const KeyRowPicture::Key* KeyRowPicture::of(const key& k) const
{
    for (const Key& shown : keys)
        if (shown.shown == &k)
            return &shown;
    return nullptr;
}
