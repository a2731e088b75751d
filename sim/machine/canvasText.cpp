#include "machine/canvasText.h"

#include "machine/wrappedText.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

void anchorText(QGraphicsItem* item, TextAnchor anchor, QPointF at)
{
    const QRectF box = item->boundingRect();
    switch (anchor) {
    case TextAnchor::TopLeft:
        item->setPos(at - box.topLeft());
        break;
    case TextAnchor::Centre:
        item->setPos(at - box.center());
        break;
    case TextAnchor::TopCentre:
        item->setPos(at - QPointF(box.center().x(), box.top()));
        break;
    case TextAnchor::BottomCentre:
        item->setPos(at - QPointF(box.center().x(), box.bottom()));
        break;
    }
}

QGraphicsSimpleTextItem* newSimpleText(const QString& text, const QFont& font, QGraphicsItem* parent)
{
    auto* item = new QGraphicsSimpleTextItem(parent); // owned by the parent or the scene it joins
    item->setFont(font);
    item->setText(text);
    return item;
}

QGraphicsSimpleTextItem* addAnchoredText(QGraphicsScene* scene, const QString& text, const QFont& font,
                                         const QColor& colour, TextAnchor anchor, QPointF at)
{
    auto* item = newSimpleText(text, font);
    scene->addItem(item);
    item->setBrush(colour);
    // Panel texts rarely change while lamps beside them change at every tick: painting them
    // from a cached pixmap spares laying out the text again at each redraw.
    item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    anchorText(item, anchor, at);
    return item;
}

WrappedText* addWrappedText(QGraphicsScene* scene, const QString& text, const QFont& font, const QColor& colour,
                            int width, TextAnchor anchor, QPointF at)
{
    auto* item = new WrappedText(font, colour, width); // owned by the scene
    scene->addItem(item);
    item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    setWrappedText(item, text, anchor, at);
    return item;
}

void setWrappedText(WrappedText* item, const QString& text, TextAnchor anchor, QPointF at)
{
    item->setText(text);
    anchorText(item, anchor, at);
}
