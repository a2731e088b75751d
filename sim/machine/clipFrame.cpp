#include "machine/clipFrame.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>

namespace {

// Draws nothing: Qt still asks it to paint whenever a redraw reaches its group, and a plain rect
// item would set up a pen and brush only to draw nothing with them.
class GroupFrame final : public QGraphicsRectItem {
public:
    GroupFrame() : QGraphicsRectItem(QRectF())
    {
        setPen(Qt::NoPen);
        setBrush(Qt::NoBrush);
    }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

} // namespace

QGraphicsRectItem* addClipFrame(QGraphicsScene* scene)
{
    auto* frame = new GroupFrame;
    scene->addItem(frame); // the scene owns it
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

QGraphicsRectItem* addFrameAround(QGraphicsScene* scene, const std::vector<QGraphicsItem*>& items)
{
    QGraphicsRectItem* frame = addClipFrame(scene);
    for (QGraphicsItem* item : items)
        item->setParentItem(frame);
    fitClipFrame(frame);
    return frame;
}
