/*
 * Draws a line item with its outline and bounds remembered between calls. Both boundingRect and
 * shape go through measure, which strokes the outline again only when the line or pen differs from
 * the one last measured. Painting fills a pixel rect directly when the line, pen and painter allow
 * it, and otherwise leaves the work to Qt.
 */
#include "machine/fixedLine.h"

#include "machine/rasterTarget.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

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

void FixedLine::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QLineF drawn = line();
    const QPen& stroke = pen();
    // Qt's ends depend on the way a line runs: only those drawn rightwards or downwards are
    // set down here.
    const bool straight = (drawn.x1() == drawn.x2() && drawn.y1() <= drawn.y2())
                          || (drawn.y1() == drawn.y2() && drawn.x1() <= drawn.x2());
    const QPointF start = drawn.p1();
    const QPointF end = drawn.p2();
    // Only ends on whole coordinates name definite pixels; a line from 2.5 would need Qt's own
    // rounding.
    const bool whole = start == QPointF(start.toPoint()) && end == QPointF(end.toPoint());
    // Each condition rules out something a plain fill cannot give: dashes, other widths or caps,
    // blending, smoothed edges, or the outline Qt draws around a selected item.
    if (straight && whole && stroke.style() == Qt::SolidLine && stroke.widthF() == 1.0 && !stroke.isCosmetic()
        && stroke.capStyle() == Qt::SquareCap && stroke.brush().style() == Qt::SolidPattern
        && stroke.color().alpha() == 255 && !painter->testRenderHint(QPainter::Antialiasing)
        && !option->state.testFlag(QStyle::State_Selected))
        if (std::optional<RasterTarget> target = RasterTarget::of(painter))
            if (const std::optional<QPoint> origin = RasterTarget::wholePixelOrigin(painter)) {
                // A QRect made from two points includes both, so a line from (2, 5) to (6, 5)
                // fills five pixels, the last being the one the square cap adds.
                const QRect pixels = QRect(start.toPoint(), end.toPoint()).translated(*origin);
                target->fill(pixels, stroke.color().rgb());
                return;
            }
    QGraphicsLineItem::paint(painter, option, widget);
}

void FixedLine::measure() const
{
    // Compares values instead of relying on a notice, since setLine and setPen are not virtual and
    // can be called through the base class.
    if (measured && line() == measuredLine && pen() == measuredPen)
        return;
    measuredLine = line();
    measuredPen = pen();
    outline = QGraphicsLineItem::shape();
    // Must be set before the bounding rect is asked for: that call comes back here through
    // shape(), and would otherwise measure again without end.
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
