#pragma once

#include <QGraphicsLineItem>
#include <QPainterPath>
#include <QPen>

class QGraphicsScene;

// A canvas line that is drawn once and left alone: the rules and ticks of the lamp bars.
// Qt works out a line item's bounding rect by stroking its outline at every call, and a redraw
// asks it of every line in a group that a changed lamp touches: that stroking cost more than
// drawing the lamps themselves. Here the outline is stroked once, and again only if the line
// or its pen is ever changed. A line of whole pixels drawn rightwards or downwards in a solid
// one-pixel pen is set down as the row or column of pixels Qt strokes, ends included.
class FixedLine : public QGraphicsLineItem {
public:
    FixedLine(const QLineF& line, const QPen& pen);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void measure() const;

    mutable QLineF measuredLine;
    mutable QPen measuredPen;
    mutable QPainterPath outline;
    mutable QRectF bounds;
    mutable bool measured = false;
};

// Adds a FixedLine to the scene, which owns it, as QGraphicsScene::addLine adds a line item.
FixedLine* addFixedLine(QGraphicsScene* scene, const QLineF& line, const QPen& pen);
