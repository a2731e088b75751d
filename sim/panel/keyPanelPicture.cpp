/*
 * Puts the logo, grill, clock labels and one picture per key row on the canvas, then finds a key's
 * picture by asking the rows in turn.
 */
#include "panel/keyPanelPicture.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

#include <stdexcept>

namespace {

QGraphicsPixmapItem* addCentred(QGraphicsScene* scene, const QPixmap& image, int cx, int cy)
{
    QGraphicsPixmapItem* item = scene->addPixmap(image);
    item->setOffset(-image.width() / 2.0, -image.height() / 2.0);
    item->setPos(cx, cy);
    return item;
}

} // namespace

KeyPanelPicture::KeyPanelPicture(QGraphicsScene* canvas, KeyPanel& panel, const PanelImages& images,
                                 const PanelStyle& style)
{
    logo = addCentred(canvas, images.logo, 90, 140);
    grill = addCentred(canvas, images.grill, 470, 125);
    // Each label stands 25 pixels left of the one before: x is 90, 65 and 40 for i = 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        clockdata[i] = std::make_unique<CanvasLabel>(canvas, 90 - 25 * i, 240, 2, courier(14 + style.fs),
                                                     QStringLiteral("darkorange1"), QStringLiteral("grey10"),
                                                     CanvasLabel::Anchor::BottomRight);
    rows.reserve(panel.keygroups.size());
    for (keyBar* row : panel.keygroups)
        rows.emplace_back(*row, canvas, images, style);
}

// A key outside the panel's rows throws, so a returned reference is to a picture that one of the
// rows owns.
const KeyPicture& KeyPanelPicture::of(const key& k) const
{
    for (const KeyBarPicture& row : rows)
        if (const KeyPicture* picture = row.of(k))
            return *picture;
    throw std::out_of_range("not a key of this panel");
}
