/*
 * Draws keys and rows on a canvas and keeps the drawing in step with the key objects. Building a
 * key's picture adds its items and then registers it with the key; after that a notice makes it
 * read the key again and change its image or its labels. A row's picture owns its keys' pictures
 * and draws the caption once.
 */
#include "panel/keyPicture.h"

#include "machine/canvasText.h"
#include "machine/wrappedText.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPen>

static_assert(PanelImages::keyWidth == key::width && PanelImages::keyHeight == key::height,
              "a key's image covers the key");

namespace {

// The labels hang from points above and below the key's centre line.
QPointF labelDownAt(const key& k) { return QPointF(k.x + 10, k.y + 43); }
QPointF labelUpAt(const key& k) { return QPointF(k.x + 10, k.y + 10); }

} // namespace

KeyPicture::KeyPicture(key& k, QGraphicsScene* canvas, const PanelImages& images_, const PanelStyle& style)
    : watched(k), images(images_)
{
    const QFont font = courier(6 + style.fs);
    image = canvas->addPixmap(pixmapOf(k));
    image->setPos(k.x, k.y);
    // The lower label hangs by its top and the upper one stands on its bottom, so extra wrapped
    // lines grow away from the key's middle: for k.y = 50 the anchors are at 93 and 60.
    labelD = addWrappedText(canvas, QString::fromStdString(k.labelDown), font, Qt::black, k.lwidth,
                            TextAnchor::TopCentre, labelDownAt(k));
    labelU = addWrappedText(canvas, QString::fromStdString(k.labelUp), font, Qt::black, k.lwidth,
                            TextAnchor::BottomCentre, labelUpAt(k));
    // Registered last, since a notice uses the image and both labels.
    watched.watch(this);
}

// The key must outlive its picture, which calls it here.
KeyPicture::~KeyPicture() { watched.watch(nullptr); }

void KeyPicture::keyChanged(const key& k, Change change)
{
    switch (change) {
    case Change::position:
    case Change::colour:
        image->setPixmap(pixmapOf(k));
        break;
    // One notice covers both labels, so the comparison keeps an unchanged one from being set
    // again.
    case Change::labels:
        if (labelD->text() != QString::fromStdString(k.labelDown))
            setWrappedText(labelD, QString::fromStdString(k.labelDown), TextAnchor::TopCentre, labelDownAt(k));
        if (labelU->text() != QString::fromStdString(k.labelUp))
            setWrappedText(labelU, QString::fromStdString(k.labelUp), TextAnchor::BottomCentre, labelUpAt(k));
        break;
    }
}

const QPixmap& KeyPicture::pixmapOf(const key& k) const
{
    switch (k.paddle()) {
    case key::down:
        return images.keyDown[k.color];
    case key::up:
        return images.keyUp[k.color];
    default:
        return images.keyOff[k.color];
    }
}

KeyBarPicture::KeyBarPicture(keyBar& row, QGraphicsScene* canvas, const PanelImages& images,
                             const PanelStyle& style)
{
    keys.reserve(row.bank.size());
    for (const auto& k : row.bank)
        keys.push_back(std::make_unique<KeyPicture>(*k, canvas, images, style));
    if (row.label.empty())
        return;
    const QPen pen(Qt::black);
    const qreal half = row.lineLength / 2.0;
    const int x = row.x, y = row.y;
    canvas->addLine(x, y, x + half, y, pen);
    addAnchoredText(canvas, QString::fromStdString(row.label), courier(8 + style.fs), Qt::black, TextAnchor::Centre,
                    QPointF(x + row.switches * row.gap / 2.0 - 2, y - 2));
    // The right part ends at the last key's right edge: 4 switches with a gap of 30 put it at x +
    // 90 + key::width.
    canvas->addLine(x + half + row.labelLength, y, x + (row.switches - 1) * row.gap + key::width, y, pen);
}

const KeyPicture* KeyBarPicture::of(const key& k) const
{
    for (const auto& picture : keys)
        if (&picture->shown() == &k)
            return picture.get();
    return nullptr;
}
