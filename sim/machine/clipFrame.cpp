#include "machine/clipFrame.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>

QGraphicsRectItem* addClipFrame(QGraphicsScene* scene)
{
    QGraphicsRectItem* frame = scene->addRect(QRectF(), Qt::NoPen, Qt::NoBrush);
    frame->setFlag(QGraphicsItem::ItemContainsChildrenInShape);
    return frame;
}

void fitClipFrame(QGraphicsRectItem* frame, const QRectF& extra)
{
    QRectF covered = extra;
    for (const QGraphicsItem* child : frame->childItems())
        covered |= child->mapRectToParent(child->boundingRect());
    frame->setRect(covered.adjusted(-1, -1, 1, 1));
}
