#include "tapeDeckArt.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace {

constexpr double flangeRadius = 63.0;
constexpr double packRadius = 46.0;
constexpr double hubRadius = 21.0;

// One of the three windows cut into the flange, between two spokes.
QPainterPath windowPath(const QPointF &centre, double startDegrees, double spanDegrees)
{
    const double inner = hubRadius + 4.5;
    const double outer = flangeRadius - 7.0;
    QPainterPath path;
    path.arcMoveTo(QRectF(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer), startDegrees);
    path.arcTo(QRectF(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer), startDegrees, spanDegrees);
    path.arcTo(QRectF(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner), startDegrees + spanDegrees,
               -spanDegrees);
    path.closeSubpath();
    return path;
}

}  // namespace

void drawReel(QPainter &painter, int frame)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QPointF c(reelSize.width() / 2.0, reelSize.height() / 2.0);
    // Qt's arc angles run counter-clockwise; the reel turns clockwise.
    const double turn = -120.0 * frame / reelFrameCount;

    // Flange: spun aluminium, the light falling from the upper left.
    QLinearGradient metal(c + QPointF(-flangeRadius, -flangeRadius), c + QPointF(flangeRadius, flangeRadius));
    metal.setColorAt(0.0, QColor(226, 228, 231));
    metal.setColorAt(0.55, QColor(168, 171, 176));
    metal.setColorAt(1.0, QColor(110, 113, 118));
    painter.setBrush(metal);
    painter.drawEllipse(c, flangeRadius, flangeRadius);

    // Spinning marks: a sheen that stays where the light is as the reel turns.
    QConicalGradient spun(c, 45.0);
    spun.setColorAt(0.0, QColor(255, 255, 255, 70));
    spun.setColorAt(0.12, QColor(255, 255, 255, 0));
    spun.setColorAt(0.38, QColor(0, 0, 0, 30));
    spun.setColorAt(0.5, QColor(255, 255, 255, 60));
    spun.setColorAt(0.62, QColor(255, 255, 255, 0));
    spun.setColorAt(0.88, QColor(0, 0, 0, 30));
    spun.setColorAt(1.0, QColor(255, 255, 255, 70));
    painter.setBrush(spun);
    painter.drawEllipse(c, flangeRadius, flangeRadius);

    // Rolled rim.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(80, 82, 86), 1.2));
    painter.drawEllipse(c, flangeRadius - 0.6, flangeRadius - 0.6);
    painter.setPen(QPen(QColor(240, 242, 244, 160), 0.8));
    painter.drawEllipse(c, flangeRadius - 2.4, flangeRadius - 2.4);
    painter.setPen(Qt::NoPen);

    // Through the windows: the brown tape pack on the hub, the far flange
    // beyond it. Both turn with the reel, so only the windows show the turn.
    const double span = 78.0;
    QPainterPath windows;
    for (int i = 0; i < 3; ++i)
        windows.addPath(windowPath(c, turn + 120.0 * i + 21.0, span));

    painter.save();
    painter.setClipPath(windows);
    painter.setBrush(QColor(36, 37, 40));
    painter.drawEllipse(c, flangeRadius, flangeRadius);
    QRadialGradient pack(c, packRadius);
    pack.setColorAt(0.0, QColor(70, 44, 26));
    pack.setColorAt(0.85, QColor(92, 60, 36));
    pack.setColorAt(1.0, QColor(58, 36, 20));
    painter.setBrush(pack);
    painter.drawEllipse(c, packRadius, packRadius);
    painter.setBrush(Qt::NoBrush);
    for (double r = hubRadius + 2.5; r < packRadius; r += 2.3) {
        painter.setPen(QPen(QColor(30, 18, 8, 90), 0.6));
        painter.drawEllipse(c, r, r);
    }
    // The pack's gloss, fixed to the light.
    painter.setPen(Qt::NoPen);
    QRadialGradient packShine(c + QPointF(-14, -16), packRadius * 0.9);
    packShine.setColorAt(0.0, QColor(255, 220, 170, 60));
    packShine.setColorAt(1.0, QColor(255, 220, 170, 0));
    painter.setBrush(packShine);
    painter.drawEllipse(c, packRadius, packRadius);
    painter.restore();

    // The cut edges of the windows.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(70, 72, 76), 1.0));
    painter.drawPath(windows);
    painter.setPen(Qt::NoPen);

    // A rivet on each spoke.
    for (int i = 0; i < 3; ++i) {
        const double a = qDegreesToRadians(turn + 120.0 * i);
        const QPointF rivet = c + QPointF(std::cos(a) * 40.0, -std::sin(a) * 40.0);
        QRadialGradient head(rivet + QPointF(-0.6, -0.6), 2.2);
        head.setColorAt(0.0, QColor(250, 250, 250));
        head.setColorAt(1.0, QColor(110, 112, 116));
        painter.setBrush(head);
        painter.drawEllipse(rivet, 1.9, 1.9);
    }

    // Hub with its red write-enable ring.
    painter.setBrush(QColor(180, 30, 26));
    painter.drawEllipse(c, hubRadius + 1.5, hubRadius + 1.5);
    QRadialGradient hub(c + QPointF(-5, -6), hubRadius * 1.4);
    hub.setColorAt(0.0, QColor(236, 238, 240));
    hub.setColorAt(1.0, QColor(120, 123, 128));
    painter.setBrush(hub);
    painter.drawEllipse(c, hubRadius - 2.0, hubRadius - 2.0);

    // Drive hole with three keyways, turning with the reel.
    QPainterPath bore;
    bore.addEllipse(c, 7.0, 7.0);
    for (int i = 0; i < 3; ++i) {
        QPainterPath key;
        key.addRoundedRect(QRectF(-1.8, -11.0, 3.6, 6.0), 1.0, 1.0);
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(-(turn + 120.0 * i));
        bore = bore.united(t.map(key));
    }
    painter.setBrush(QColor(14, 14, 16));
    painter.drawPath(bore);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 110), 0.7));
    painter.drawEllipse(c, hubRadius - 2.5, hubRadius - 2.5);

    painter.restore();
}

namespace {

// The tape leaves the pack on the inner side and runs down to the outer side
// of a guide: the inner tangent of the two circles. `side` is +1 for the left
// reel, -1 for the right one.
QLineF tapeToGuide(const QPointF &reel, const QPointF &guide, double guideRadius, int side)
{
    const QPointF d = guide - reel;
    const double length = std::hypot(d.x(), d.y());
    const double phi = std::acos((packRadius + guideRadius) / length);
    const double base = std::atan2(d.y(), d.x()) - side * phi;
    const QPointF n(std::cos(base), std::sin(base));
    return {reel + n * packRadius, guide - n * guideRadius};
}

void drawGuide(QPainter &painter, const QPointF &centre, double radius)
{
    QRadialGradient chrome(centre + QPointF(-1.5, -1.8), radius * 1.3);
    chrome.setColorAt(0.0, QColor(255, 255, 255));
    chrome.setColorAt(0.5, QColor(170, 174, 180));
    chrome.setColorAt(1.0, QColor(80, 83, 88));
    painter.setBrush(chrome);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(QColor(40, 40, 44));
    painter.drawEllipse(centre, 1.4, 1.4);
}

}  // namespace

void drawTapeHead(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QPointF leftReel(0.0, -40.0);
    const QPointF rightReel(150.0, -40.0);
    const double guideRadius = 5.0;
    const QPointF leftGuide(36.0, 15.0);
    const QPointF rightGuide(114.0, 15.0);
    const double tapeY = leftGuide.y() + guideRadius;
    const QColor tape(110, 72, 40);

    // Mounting plate of the head assembly.
    const QRectF plate(50.0, 16.0, 50.0, 38.0);
    painter.setBrush(QColor(0, 0, 0, 120));
    painter.drawRoundedRect(plate.translated(1.5, 2.0), 3.0, 3.0);
    QLinearGradient plateMetal(0, plate.top(), 0, plate.bottom());
    plateMetal.setColorAt(0.0, QColor(112, 116, 122));
    plateMetal.setColorAt(1.0, QColor(52, 54, 58));
    painter.setBrush(plateMetal);
    painter.drawRoundedRect(plate, 3.0, 3.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(200, 204, 210, 150), 0.8));
    painter.drawLine(QPointF(plate.left() + 3, plate.top() + 0.6), QPointF(plate.right() - 3, plate.top() + 0.6));
    painter.setPen(Qt::NoPen);

    // The head itself: a polished block the tape runs over.
    const QRectF head(63.0, tapeY - 3.5, 24.0, 9.0);
    QLinearGradient chrome(head.left(), 0, head.right(), 0);
    chrome.setColorAt(0.0, QColor(120, 124, 130));
    chrome.setColorAt(0.35, QColor(245, 246, 248));
    chrome.setColorAt(0.6, QColor(170, 174, 180));
    chrome.setColorAt(1.0, QColor(96, 100, 106));
    painter.setBrush(chrome);
    painter.drawRoundedRect(head, 4.0, 3.0);
    painter.setBrush(QColor(30, 30, 34));
    painter.drawRect(QRectF(74.6, head.top() + 0.5, 0.8, head.height() - 1.0));

    // Recess for the four head lamps.
    const QRectF lampWell(55.0, 33.0, 40.0, 12.0);
    painter.setBrush(QColor(170, 174, 180));
    painter.drawRoundedRect(lampWell.adjusted(-1.0, -1.0, 1.0, 1.0), 2.0, 2.0);
    painter.setBrush(QColor(10, 10, 12));
    painter.drawRoundedRect(lampWell, 1.5, 1.5);

    // Screws holding the plate.
    for (const QPointF &s : {QPointF(54.0, 50.0), QPointF(96.0, 50.0), QPointF(54.0, 22.0), QPointF(96.0, 22.0)}) {
        QRadialGradient screw(s + QPointF(-0.5, -0.5), 1.8);
        screw.setColorAt(0.0, QColor(230, 232, 236));
        screw.setColorAt(1.0, QColor(80, 82, 86));
        painter.setBrush(screw);
        painter.drawEllipse(s, 1.5, 1.5);
    }

    drawGuide(painter, leftGuide, guideRadius);
    drawGuide(painter, rightGuide, guideRadius);

    // The tape, seen on edge: from the left reel around the left guide,
    // across the head, around the right guide and up to the right reel.
    const QLineF left = tapeToGuide(leftReel, leftGuide, guideRadius, +1);
    const QLineF right = tapeToGuide(rightReel, rightGuide, guideRadius, -1);
    QPainterPath path;
    path.moveTo(left.p1());
    path.lineTo(left.p2());
    const auto qtAngle = [](const QPointF &point, const QPointF &centre) {
        const double degrees = qRadiansToDegrees(std::atan2(centre.y() - point.y(), point.x() - centre.x()));
        return degrees < 0 ? degrees + 360.0 : degrees;
    };
    const QRectF leftBox(leftGuide.x() - guideRadius, leftGuide.y() - guideRadius, 2 * guideRadius, 2 * guideRadius);
    const double leftStart = qtAngle(left.p2(), leftGuide);
    path.arcTo(leftBox, leftStart, 270.0 - leftStart);
    path.lineTo(rightGuide.x(), tapeY);
    const QRectF rightBox(rightGuide.x() - guideRadius, rightGuide.y() - guideRadius, 2 * guideRadius, 2 * guideRadius);
    path.arcTo(rightBox, 270.0, qtAngle(right.p2(), rightGuide) - 270.0);
    path.lineTo(right.p1());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(tape, 1.6, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(path);

    painter.restore();
}
