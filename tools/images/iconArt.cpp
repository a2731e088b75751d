#include "iconArt.h"

#include "keyArt.h"
#include "lampArt.h"
#include "panelColours.h"
#include "readerButtonArt.h"

#include <QLinearGradient>

namespace {

// The panel's frame: a rounded plate with a light upper edge, like the panels' bezels.
void drawPlate(QPainter &painter, const QRectF &plate, const QColor &face)
{
    QLinearGradient shade(0, plate.top(), 0, plate.bottom());
    shade.setColorAt(0.0, face.lighter(125));
    shade.setColorAt(1.0, face.darker(115));
    painter.setPen(QPen(QColor(40, 40, 40), 2.0));
    painter.setBrush(shade);
    painter.drawRoundedRect(plate, 10.0, 10.0);
}

}  // namespace

void drawSimulatorIcon(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    drawPlate(painter, QRectF(4, 10, 120, 108), panel_colours::keyPanel);

    // The lamp panel: black, with lit and dark lamps as a register shows them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(panel_colours::lampPanel);
    painter.drawRoundedRect(QRectF(12, 18, 104, 38), 4.0, 4.0);
    const LampLook looks[] = {redLampOn(), redLampOff(), yellowLampOn(), redLampOn()};
    for (int i = 0; i < 4; ++i) {
        painter.save();
        painter.translate(26.0 + i * 25.0, 37.0);
        painter.scale(1.6, 1.6);
        drawLamp(painter, QPointF(0, 0), looks[i]);
        painter.restore();
    }

    // The key row: paddles up, down and in the middle.
    const KeyPaint paints[] = {redKeyPaint(), blackKeyPaint(), greyKeyPaint(), whiteKeyPaint()};
    const KeyPosition positions[] = {KeyPosition::Up, KeyPosition::Middle, KeyPosition::Down, KeyPosition::Up};
    for (int i = 0; i < 4; ++i) {
        painter.save();
        painter.translate(17.0 + i * 25.0, 58.0);
        painter.scale(0.95, 1.15);
        drawKey(painter, paints[i], positions[i]);
        painter.restore();
    }
}

void drawTapeReaderIcon(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    drawPlate(painter, QRectF(4, 4, 120, 120), panel_colours::keyPanel);

    // The tape: cream paper across the plate, holes in rows with the small feed hole.
    const QRectF tape(4, 22, 120, 52);
    painter.setPen(QPen(QColor(150, 135, 100), 1.0));
    painter.setBrush(QColor(246, 236, 200));
    painter.drawRect(tape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 30));
    const int rows[] = {0xA5, 0x3C, 0x81, 0x5A, 0xFF, 0x24, 0x99, 0x42, 0xC3, 0x18};
    for (int column = 0; column < 10; ++column) {
        const double x = 12.0 + column * 11.5;
        for (int bit = 0; bit < 8; ++bit) {
            const double y = tape.top() + 6.0 + bit * 5.5 + (bit >= 3 ? 3.0 : 0.0);
            if (rows[column] & (1 << bit))
                painter.drawEllipse(QPointF(x, y), 2.4, 2.4);
        }
        painter.drawEllipse(QPointF(x, tape.top() + 6.0 + 2.5 * 5.5 + 1.5), 1.1, 1.1);
    }

    // The lit run button under the tape.
    painter.save();
    painter.translate(64.0 - readerButtonSize.width() * 0.6, 80.0);
    painter.scale(1.2, 1.0);
    drawReaderButton(painter, QStringLiteral("run"), runLens(), ButtonLamp::On);
    painter.restore();
}
