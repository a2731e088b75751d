#include "machine/canvasText.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QTextOption>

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

QGraphicsTextItem* addWrappedText(QGraphicsScene* scene, const QString& text, const QFont& font,
                                  const QColor& colour, int width, TextAnchor anchor, QPointF at)
{
    auto* item = scene->addText(QString(), font);
    item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    item->document()->setDocumentMargin(0);
    QTextOption option = item->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    item->document()->setDefaultTextOption(option);
    item->setDefaultTextColor(colour);
    item->setTextWidth(width);
    setWrappedText(item, text, anchor, at);
    return item;
}

void setWrappedText(QGraphicsTextItem* item, const QString& text, TextAnchor anchor, QPointF at)
{
    item->setPlainText(text);
    anchorText(item, anchor, at);
}
