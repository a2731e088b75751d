#include "keyArt.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr double pivotY = 25.0;

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// The hole in the panel the paddle comes out of.
void drawBushing(QPainter &painter)
{
    const QRectF outer(3.0, 16.5, 14.0, 17.0);
    // A pressed-in bezel: shaded upper lip, lower lip catching the light.
    QLinearGradient lip(0, outer.top(), 0, outer.bottom());
    lip.setColorAt(0.0, QColor(110, 110, 110));
    lip.setColorAt(0.5, QColor(160, 160, 160));
    lip.setColorAt(1.0, QColor(250, 250, 250));
    painter.setPen(Qt::NoPen);
    painter.setBrush(lip);
    painter.drawRoundedRect(outer, 3.0, 3.0);

    const QRectF hole = outer.adjusted(1.2, 1.2, -1.2, -1.2);
    QLinearGradient depth(0, hole.top(), 0, hole.bottom());
    depth.setColorAt(0.0, QColor(6, 6, 6));
    depth.setColorAt(0.7, QColor(26, 26, 26));
    depth.setColorAt(1.0, QColor(52, 52, 52));
    painter.setBrush(depth);
    painter.drawRoundedRect(hole, 2.2, 2.2);
}

// A flat face of the paddle between two horizontal edges, `near` being the
// end towards the viewer. Shaded along its length and with a glossy streak.
void drawFace(QPainter &painter, double farY, double farHalf, double nearY, double nearHalf,
              const QColor &farColour, const QColor &nearColour, int gloss)
{
    const double cx = 10.0;
    QPainterPath face;
    face.moveTo(cx - farHalf, farY);
    face.lineTo(cx + farHalf, farY);
    face.lineTo(cx + nearHalf, nearY);
    face.lineTo(cx - nearHalf, nearY);
    face.closeSubpath();

    QLinearGradient along(0, farY, 0, nearY);
    along.setColorAt(0.0, farColour);
    along.setColorAt(1.0, nearColour);
    painter.setBrush(along);
    painter.drawPath(face);

    // Edges of the moulding catch less light than its middle.
    QLinearGradient across(cx - nearHalf, 0, cx + nearHalf, 0);
    across.setColorAt(0.0, QColor(0, 0, 0, 70));
    across.setColorAt(0.18, QColor(0, 0, 0, 0));
    across.setColorAt(0.82, QColor(0, 0, 0, 0));
    across.setColorAt(1.0, QColor(0, 0, 0, 90));
    painter.setBrush(across);
    painter.drawPath(face);

    if (gloss > 0) {
        QLinearGradient streak(cx - nearHalf, 0, cx + nearHalf, 0);
        streak.setColorAt(0.18, QColor(255, 255, 255, 0));
        streak.setColorAt(0.32, QColor(255, 255, 255, gloss));
        streak.setColorAt(0.46, QColor(255, 255, 255, 0));
        painter.setBrush(streak);
        painter.drawPath(face);
    }
}

// The end of the paddle, a rounded band.
void drawTip(QPainter &painter, const QRectF &band, const QColor &top, const QColor &bottom, int gloss)
{
    QLinearGradient g(0, band.top(), 0, band.bottom());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    painter.setBrush(g);
    painter.drawRoundedRect(band, 1.6, 1.6);
    if (gloss > 0) {
        QLinearGradient shine(band.left(), 0, band.right(), 0);
        shine.setColorAt(0.1, QColor(255, 255, 255, 0));
        shine.setColorAt(0.3, QColor(255, 255, 255, gloss));
        shine.setColorAt(0.55, QColor(255, 255, 255, 0));
        painter.setBrush(shine);
        painter.drawRoundedRect(band.adjusted(0.5, 0.4, -0.5, -band.height() * 0.45), 1.2, 1.2);
    }
}

void drawOutline(QPainter &painter, const QPainterPath &shape, const KeyPaint &paint)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withAlpha(paint.dark.darker(160), 170), 0.6));
    painter.drawPath(shape);
    painter.setPen(Qt::NoPen);
}

void drawSoftShadow(QPainter &painter, const QRectF &area, int alpha)
{
    QColor c(0, 0, 0, alpha);
    painter.setBrush(c);
    painter.drawRoundedRect(area, 2.5, 2.5);
    c.setAlpha(alpha / 2);
    painter.setBrush(c);
    painter.drawRoundedRect(area.adjusted(-0.8, -0.8, 0.8, 0.8), 3.0, 3.0);
}

void drawMiddle(QPainter &painter, const KeyPaint &paint)
{
    // Paddle straight out at the viewer: its end face, with a sliver of the
    // top surface above it and its shadow in the hole below.
    drawSoftShadow(painter, QRectF(5.0, 21.5, 12.0, 10.5), 90);

    drawFace(painter, 17.6, 4.2, 20.2, 6.0, paint.base, paint.light, 90);
    drawTip(painter, QRectF(4.0, 20.0, 12.0, 9.6), paint.base.lighter(112), paint.dark, 140);

    QPainterPath shape;
    shape.moveTo(5.8, 17.6);
    shape.lineTo(14.2, 17.6);
    shape.lineTo(16.0, 20.0);
    shape.lineTo(16.0, 29.6);
    shape.lineTo(4.0, 29.6);
    shape.lineTo(4.0, 20.0);
    shape.closeSubpath();
    drawOutline(painter, shape, paint);
}

void drawUp(QPainter &painter, const KeyPaint &paint)
{
    // Tilted up and out: the underside faces the viewer, widening towards
    // the tip, which is nearer and catches the light; the end shows as a
    // thin lit edge, and the lower part of the hole shows under the paddle.
    const double root = pivotY + 2.0;
    const double tipTop = 10.6;
    const double tipBottom = 13.0;
    drawSoftShadow(painter, QRectF(5.5, 13.5, 11.0, 15.0), 45);

    drawFace(painter, root, 3.8, tipBottom, 7.2, paint.dark, paint.light, 110);
    drawTip(painter, QRectF(2.8, tipTop, 14.4, tipBottom - tipTop + 0.4), paint.light, paint.base, 90);

    QPainterPath shape;
    shape.moveTo(6.2, root);
    shape.lineTo(13.8, root);
    shape.lineTo(17.2, tipBottom);
    shape.lineTo(17.2, tipTop + 1.0);
    shape.lineTo(2.8, tipTop + 1.0);
    shape.lineTo(2.8, tipBottom);
    shape.closeSubpath();
    drawOutline(painter, shape, paint);
}

void drawDown(QPainter &painter, const KeyPaint &paint)
{
    // Tilted down and out: the top surface faces up into the light; the end
    // is in shade and throws a shadow on the panel below.
    const double root = pivotY - 2.0;
    const double tipTop = 36.6;
    const double tipBottom = 40.6;
    QRadialGradient shadow(QPointF(10.8, 41.6), 7.5);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 130));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.save();
    painter.translate(0, 41.6);
    painter.scale(1.0, 0.32);
    painter.translate(0, -41.6);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(10.8, 41.6), 8.5, 7.5);
    painter.restore();

    drawFace(painter, root, 3.8, tipTop, 7.2, paint.base, paint.light, 120);
    drawTip(painter, QRectF(2.8, tipTop - 0.4, 14.4, tipBottom - tipTop + 0.4), paint.base, paint.dark, 60);

    QPainterPath shape;
    shape.moveTo(6.2, root);
    shape.lineTo(13.8, root);
    shape.lineTo(17.2, tipTop);
    shape.lineTo(17.2, tipBottom - 1.0);
    shape.lineTo(2.8, tipBottom - 1.0);
    shape.lineTo(2.8, tipTop);
    shape.closeSubpath();
    drawOutline(painter, shape, paint);
}

}  // namespace

KeyPaint blackKeyPaint() { return {QColor(38, 38, 40), QColor(105, 105, 110), QColor(8, 8, 8)}; }
KeyPaint redKeyPaint() { return {QColor(196, 36, 28), QColor(255, 120, 100), QColor(105, 12, 8)}; }
KeyPaint greyKeyPaint() { return {QColor(138, 142, 148), QColor(205, 208, 212), QColor(72, 75, 80)}; }
KeyPaint whiteKeyPaint() { return {QColor(232, 229, 218), QColor(255, 255, 252), QColor(160, 156, 146)}; }
KeyPaint greenKeyPaint() { return {QColor(40, 138, 60), QColor(120, 215, 130), QColor(14, 66, 24)}; }

void drawKey(QPainter &painter, const KeyPaint &paint, KeyPosition position)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    drawBushing(painter);
    switch (position) {
    case KeyPosition::Middle:
        drawMiddle(painter, paint);
        break;
    case KeyPosition::Up:
        drawUp(painter, paint);
        break;
    case KeyPosition::Down:
        drawDown(painter, paint);
        break;
    }
    painter.restore();
}
