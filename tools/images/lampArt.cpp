/*
 * Paints a lamp as round layers from back to front: socket, glow when lit, lens, and a reflection
 * on top. Sizes follow from the lens radius, so one routine serves both lamp sizes. The functions
 * at the end supply the looks; the on and off versions of a lamp share radius and socket, so
 * swapping their pictures changes the light without moving the outline of the socket.
 */
#include "lampArt.h"

#include <QRadialGradient>

void drawLamp(QPainter &painter, const QPointF &centre, const LampLook &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double r = look.lensRadius;

    // The socket: a dark ring, a touch lighter at the top where the room light falls.
    QLinearGradient socket(centre.x(), centre.y() - r - 0.8, centre.x(), centre.y() + r + 0.8);
    socket.setColorAt(0, look.socket.lighter(160));
    socket.setColorAt(1, look.socket.darker(150));
    painter.setBrush(socket);
    painter.drawEllipse(centre, r + 0.8, r + 0.8);

    if (look.lit) {
        // Light spilling over the socket.
        QRadialGradient glow(centre, r + 1.0);
        // Both stops use the body colour and differ in alpha, so the glow fades out without
        // changing hue. For a radius of 3.1 it ends at 4.1, just past the socket's edge at 3.9.
        QColor inner = look.body;
        inner.setAlpha(200);
        QColor outer = look.body;
        outer.setAlpha(0);
        glow.setColorAt(0.55, inner);
        glow.setColorAt(1.0, outer);
        painter.setBrush(glow);
        painter.drawEllipse(centre, r + 1.0, r + 1.0);
    }

    // The lens, lit or dark, with its brightest part a little above centre.
    QRadialGradient lens(centre, r, centre + QPointF(-0.25 * r, -0.3 * r));
    lens.setColorAt(0.0, look.core);
    // A lit lens reaches its body colour further out, which makes the bright core look larger.
    lens.setColorAt(look.lit ? 0.45 : 0.3, look.body);
    lens.setColorAt(1.0, look.rim);
    painter.setBrush(lens);
    painter.drawEllipse(centre, r, r);

    // A reflection of the room on the glass.
    QRadialGradient shine(centre + QPointF(-0.35 * r, -0.45 * r), 0.45 * r);
    shine.setColorAt(0.0, QColor(255, 255, 255, look.lit ? 235 : 150));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(shine);
    painter.drawEllipse(centre + QPointF(-0.35 * r, -0.45 * r), 0.45 * r, 0.38 * r);

    painter.restore();
}

LampLook redLampOn()
{
    return {QColor(255, 244, 200), QColor(255, 70, 30), QColor(170, 10, 0), true, 3.1, QColor(40, 40, 40)};
}

LampLook redLampOff()
{
    return {QColor(120, 30, 24), QColor(70, 12, 10), QColor(25, 3, 3), false, 3.1, QColor(40, 40, 40)};
}

LampLook yellowLampOn()
{
    return {QColor(255, 255, 225), QColor(255, 205, 20), QColor(190, 120, 0), true, 3.1, QColor(40, 40, 40)};
}

// The smaller radius of 2.4 puts the socket's edge at 3.2 and the glow's at 3.4.
LampLook tinyBlueOn()
{
    return {QColor(225, 245, 255), QColor(40, 150, 255), QColor(10, 60, 170), true, 2.4, QColor(70, 70, 75)};
}

LampLook tinyBlueOff()
{
    return {QColor(60, 80, 120), QColor(20, 32, 60), QColor(6, 10, 24), false, 2.4, QColor(70, 70, 75)};
}
