#include "grillArt.h"

#include <QLinearGradient>
#include <QRadialGradient>

void drawGrill(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QRectF frame(0.5, 0.5, grillSize.width() - 1.0, grillSize.height() - 1.0);

    // The cut-out in the panel: shaded on top, lit along the bottom edge.
    QLinearGradient lip(0, frame.top(), 0, frame.bottom());
    lip.setColorAt(0.0, QColor(110, 110, 112));
    lip.setColorAt(0.5, QColor(170, 170, 172));
    lip.setColorAt(1.0, QColor(250, 250, 250));
    painter.setBrush(lip);
    painter.drawRoundedRect(frame, 5.0, 5.0);

    const QRectF plate = frame.adjusted(2.0, 2.0, -2.0, -2.0);
    QLinearGradient metal(plate.topLeft(), plate.bottomRight());
    metal.setColorAt(0.0, QColor(78, 80, 84));
    metal.setColorAt(1.0, QColor(50, 51, 54));
    painter.setBrush(metal);
    painter.drawRoundedRect(plate, 3.5, 3.5);

    // Staggered rows of round holes, each with the dark cone behind it and a
    // bright lower edge where the punch left a burr.
    const double pitchX = 5.2;
    const double pitchY = 4.5;
    const double radius = 1.45;
    const QRectF field = plate.adjusted(4.0, 3.5, -4.0, -3.5);
    int row = 0;
    for (double y = field.top() + radius; y <= field.bottom() - radius + 0.01; y += pitchY, ++row) {
        const double offset = (row % 2) ? pitchX / 2 : 0.0;
        for (double x = field.left() + radius + offset; x <= field.right() - radius + 0.01; x += pitchX) {
            painter.setBrush(QColor(180, 182, 186, 150));
            painter.drawEllipse(QPointF(x, y + 0.45), radius, radius);
            QRadialGradient hole(QPointF(x, y - 0.3), radius);
            hole.setColorAt(0.0, QColor(0, 0, 0));
            hole.setColorAt(1.0, QColor(22, 22, 24));
            painter.setBrush(hole);
            painter.drawEllipse(QPointF(x, y), radius, radius);
        }
    }

    // A soft sheen over the plate.
    QLinearGradient sheen(plate.topLeft(), plate.bottomRight());
    sheen.setColorAt(0.0, QColor(255, 255, 255, 34));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    painter.setBrush(sheen);
    painter.drawRoundedRect(plate, 3.5, 3.5);

    painter.restore();
}
