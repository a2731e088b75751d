/*
 * Draws a two-transport tape deck as display-list items that are created once and from then on
 * only swapped or shown and hidden. A call to move_tape reveals the deck, turns the position into
 * a frame number and passes it to a reel, or sends the raw position to a row of head lamps. The
 * shown flag decides the visibility of pictures built later and whether covers can claim a press.
 */
#include "canvas/tapeDeck.h"

namespace {

struct Place {
    double x, y;
};
constexpr std::array<Place, 2> headPlaces{{{160, 140}, {470, 140}}};
constexpr std::array<Place, 4> reelPlaces{{{85, 70}, {235, 70}, {395, 70}, {545, 70}}};

std::string frameName(int frame) { return "tapedeck" + std::to_string(frame); }

} // namespace

TapeDeck::TapeDeck(DisplayList& map, const CanvasMeasure& measure_) : list(map), measure(measure_)
{
    panel = list.add(CanvasItem::fill("black", left, top, width, height));
    for (std::size_t i = 0; i < heads.size(); ++i)
        heads[i] = list.add(centred("tapehead", headPlaces[i].x, headPlaces[i].y));
    for (std::size_t i = 0; i < reels.size(); ++i)
        reels[i] = list.add(centred(frameName(0), reelPlaces[i].x, reelPlaces[i].y));
    lamps0 = std::make_unique<LampRow>(list, measure, left + 142, top + 140, 9, 4, 1);
    lamps1 = std::make_unique<LampRow>(list, measure, left + 452, top + 140, 9, 4, 1);
    // Called directly because shown is already false, so hide() would return without hiding the
    // panel and lamps.
    showItems(false);
}

// Pictures stand by their centres, in deck pixels.
CanvasItem TapeDeck::centred(const std::string& image, double cx, double cy) const
{
    const CanvasMeasure::Size size = measure.picture(image);
    CanvasItem item = CanvasItem::picture(image, left + cx - size.width / 2.0, top + cy - size.height / 2.0, size.width,
                                          size.height);
    // A replacement picture takes the deck's current visibility, so changing a frame cannot reveal
    // a hidden deck.
    item.visible = shown;
    return item;
}

int TapeDeck::frameFor(int pos)
{
    // Later hits overwrite earlier ones, so the lowest set bit wins: 0x0140 has bits 8 and 6,
    // giving 7 and then 9. Bit 0 is not tested, so 0 and 1 give frame 0, as 0x8000 does.
    int frame = 0;
    for (int i = 0; i <= 14; ++i)
        if (pos & (1 << (15 - i)))
            frame = i;
    return frame;
}

void TapeDeck::setFrame(int reel, int frame)
{
    const auto r = static_cast<std::size_t>(reel);
    if (frames[r] == frame)
        return;
    frames[r] = frame;
    list.set(reels[r], centred(frameName(frame), reelPlaces[r].x, reelPlaces[r].y));
}

void TapeDeck::move_tape(int reel, int pos)
{
    show();
    const int frame = frameFor(pos);
    switch (reel) {
    case 0:
    case 1:
        setFrame(0, frame);
        break;
    case 2:
    case 3:
        setFrame(1, frame);
        break;
    case 5:
    case 6:
        setFrame(2, frame);
        break;
    case 7:
    case 8:
        setFrame(3, frame);
        break;
    case 4:
        lamps0->set_bits(pos);
        break;
    case 9:
        lamps1->set_bits(pos);
        break;
    default:
        break; // 10 to 15 only show the deck
    }
}

void TapeDeck::show()
{
    if (!shown)
        showItems(true);
}

void TapeDeck::hide()
{
    if (shown)
        showItems(false);
}

void TapeDeck::showItems(bool visible)
{
    shown = visible;
    list.setVisible(panel, visible);
    for (DisplayList::Index i : heads)
        list.setVisible(i, visible);
    for (DisplayList::Index i : reels)
        list.setVisible(i, visible);
    lamps0->setVisible(visible);
    lamps1->setVisible(visible);
}

bool TapeDeck::covers(int px, int py) const
{
    // The right and bottom edges are exclusive: x runs from 30 to 669 and y from 230 to 409.
    return shown && px >= left && px < left + width && py >= top && py < top + height;
}
