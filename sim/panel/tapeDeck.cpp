/*
 * Builds the deck as a scene of its own inside a view that the memory map's scene holds through a
 * proxy widget, so showing, hiding and stacking act on that proxy. Movement enters through
 * move_tape, which reveals the deck and turns the position into a picture number for a reel, or
 * for reels 4 and 9 hands the raw position to a head's lamps. The frames array remembers what each
 * reel shows, so a position that maps to the same picture changes nothing.
 */
#include "panel/tapeDeck.h"

#include "machine/namedColour.h"
#include "panel/canvasView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>

namespace {

QGraphicsPixmapItem* addCentred(QGraphicsScene& scene, const QPixmap& image, int cx, int cy)
{
    QGraphicsPixmapItem* item = scene.addPixmap(image);
    // Offsetting by half the size makes the item's position its centre, so the coordinates stay
    // valid for an image of another size.
    item->setOffset(-image.width() / 2.0, -image.height() / 2.0);
    item->setPos(cx, cy);
    return item;
}

struct ReelPlace {
    int x, y;
};
constexpr std::array<ReelPlace, 4> reelPlaces{{{85, 70}, {235, 70}, {395, 70}, {545, 70}}};

} // namespace

TapeDeck::TapeDeck(QGraphicsScene* memoryMap, const PanelImages& images_, const PanelStyle& style)
    : images(images_)
{
    deckScene.setBackgroundBrush(namedColour(QStringLiteral("black")));
    tapedeckView = new CanvasView(&deckScene, width, height);
    tapedeckWindow = memoryMap->addWidget(tapedeckView);
    tapedeckWindow->setPos(left, top);
    // Above the memory cells it covers, below the headers and the message line.
    tapedeckWindow->setZValue(1);

    heads[0] = addCentred(deckScene, images.tapehead, 160, 140);
    heads[1] = addCentred(deckScene, images.tapehead, 470, 140);
    for (std::size_t i = 0; i < reels.size(); ++i)
        reels[i] = addCentred(deckScene, images.reelFrame(0), reelPlaces[i].x, reelPlaces[i].y);
    lamps0 = std::make_unique<lampBar>(142, 140, 9, 4, QString(), false, 1, &deckScene, images, style);
    lamps1 = std::make_unique<lampBar>(452, 140, 9, 4, QString(), false, 1, &deckScene, images, style);

    tapedeckWindow->hide();
}

TapeDeck::~TapeDeck() = default;

// Later matches overwrite earlier ones, so the lowest set bit wins: 40 has bits 5 and 3, matching
// at i = 10 and then i = 12, which gives 12. Bit 0 is not tested, so 0 and 1 both give frame 0.
int TapeDeck::frameFor(int pos)
{
    int frame = 0;
    for (int i = 0; i <= 14; ++i)
        if (pos & (1 << (15 - i)))
            frame = i;
    return frame;
}

void TapeDeck::setFrame(int reel, int frame)
{
    // The constructor draws frame 0 and frames starts zeroed, so this test holds from the first
    // call.
    if (frames[reel] == frame)
        return;
    frames[reel] = frame;
    const QPixmap& image = images.reelFrame(frame);
    reels[reel]->setPixmap(image);
    reels[reel]->setOffset(-image.width() / 2.0, -image.height() / 2.0);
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
    tapedeckWindow->show();
}

void TapeDeck::hide()
{
    tapedeckWindow->hide();
}

bool TapeDeck::isShown() const
{
    return tapedeckWindow->isVisible();
}
