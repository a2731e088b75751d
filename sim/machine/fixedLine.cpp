#include "machine/fixedLine.h"

#include <QGraphicsScene>

FixedLine::FixedLine(const QLineF& line, const QPen& pen)
{
    setLine(line);
    setPen(pen);
}

QRectF FixedLine::boundingRect() const
{
    measure();
    return bounds;
}

QPainterPath FixedLine::shape() const
{
    measure();
    return outline;
}

void FixedLine::measure() const
{
    if (measured && line() == measuredLine && pen() == measuredPen)
        return;
    measuredLine = line();
    measuredPen = pen();
    outline = QGraphicsLineItem::shape();
    measured = true;
    // Qt's bounding rect comes from shape(), which now answers from the outline just made.
    bounds = QGraphicsLineItem::boundingRect();
}

FixedLine* addFixedLine(QGraphicsScene* scene, const QLineF& line, const QPen& pen)
{
    auto* item = new FixedLine(line, pen);
    scene->addItem(item); // the scene owns it
    return item;
}
