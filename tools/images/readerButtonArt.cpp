/*
 * Paints a button in layers from back to front, each covering part of the one before, so the order
 * of the calls matters. Each rectangle is inset from the one outside it, which makes the whole
 * drawing follow the button size. The lamp state changes the cap's fill, the legend's colours and
 * the strength of the gloss, but no geometry. The painter's state is saved first and restored at
 * the end.
 */
#include "readerButtonArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

namespace {

// Linear blend: t = 0 gives a, t = 1 gives b. Alpha is not blended; the result is opaque.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

QFont legendFont()
{
    QFont font(QStringLiteral("Nimbus Sans"));
    font.setFamilies({QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    // Pixels rather than points, so the legend does not grow or shrink with the device's
    // resolution.
    font.setPixelSize(9);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

void drawReaderButton(QPainter &painter, const QString &legend, const QColor &lensColour, ButtonLamp lamp)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    const bool lit = lamp == ButtonLamp::On;

    // Shadow on the panel, then the bezel.
    const QRectF bezel(0.5, 0.5, readerButtonSize.width() - 2.5, readerButtonSize.height() - 2.5);
    // The bezel's right edge is at 40 of 42 pixels, so the shadow, shifted by 1.5, ends at 41.5
    // and stays inside the image.
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawRoundedRect(bezel.translated(1.5, 1.5), 4.0, 4.0);
    QLinearGradient frame(0, bezel.top(), 0, bezel.bottom());
    frame.setColorAt(0.0, QColor(92, 94, 98));
    frame.setColorAt(0.12, QColor(44, 45, 48));
    frame.setColorAt(1.0, QColor(16, 16, 18));
    painter.setBrush(frame);
    painter.drawRoundedRect(bezel, 4.0, 4.0);

    // The gap around the cap.
    const QRectF well = bezel.adjusted(3.0, 3.0, -3.0, -3.0);
    painter.setBrush(QColor(6, 6, 6));
    painter.drawRoundedRect(well, 2.5, 2.5);

    // The cap.
    const QRectF cap = well.adjusted(1.2, 1.2, -1.2, -1.2);
    if (lit) {
        // Centred slightly above the middle of the cap; the colour runs from near white to a
        // darkened lens colour.
        QRadialGradient glow(cap.center() + QPointF(0, -2), cap.width() * 0.75);
        glow.setColorAt(0.0, mix(lensColour, Qt::white, 0.75));
        glow.setColorAt(0.55, mix(lensColour, Qt::white, 0.25));
        glow.setColorAt(1.0, lensColour.darker(115));
        painter.setBrush(glow);
    } else {
        QLinearGradient smoke(0, cap.top(), 0, cap.bottom());
        smoke.setColorAt(0.0, mix(lensColour, QColor(50, 50, 50), 0.6));
        smoke.setColorAt(1.0, mix(lensColour, QColor(12, 12, 12), 0.78));
        painter.setBrush(smoke);
    }
    painter.drawRoundedRect(cap, 2.0, 2.0);

    // The engraved legend: dark letters on a lit cap, faint ones on a dark cap.
    QPainterPath text;
    // The legend becomes an outline at the origin, so it can be measured and squeezed before it is
    // placed.
    text.addText(0, 0, legendFont(), legend);
    // Long legends are set narrower to keep a margin inside the cap.
    const double room = cap.width() - 5.0;
    // The cap is 31.1 wide, leaving 26.1 of room; a legend 29 wide is scaled to 0.9 of its width,
    // its height unchanged. An empty legend has width 0 and never reaches the division.
    if (text.boundingRect().width() > room) {
        QTransform narrow;
        narrow.scale(room / text.boundingRect().width(), 1.0);
        text = narrow.map(text);
    }
    // Measured again after the squeeze. Centring uses the outline's box, not the baseline.
    const QRectF bounds = text.boundingRect();
    const QPointF at(cap.center().x() - bounds.center().x(), cap.center().y() - bounds.center().y() + 0.5);
    if (!lit) {
        // A faint light copy 0.7 lower, drawn first so that the dark letters leave just its lower
        // edge showing.
        painter.setBrush(QColor(255, 255, 255, 45));
        painter.drawPath(text.translated(at + QPointF(0, 0.7)));
    }
    painter.setBrush(lit ? QColor(30, 26, 20, 225) : QColor(0, 0, 0, 215));
    painter.drawPath(text.translated(at));

    // Gloss on the upper part of the cap.
    QLinearGradient gloss(0, cap.top(), 0, cap.center().y());
    gloss.setColorAt(0.0, QColor(255, 255, 255, lit ? 130 : 70));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(gloss);
    // The lower edge lies at the cap's centre, where the gradient reaches full transparency, so no
    // edge shows.
    painter.drawRoundedRect(cap.adjusted(1.0, 0.8, -1.0, -cap.height() * 0.5), 1.5, 1.5);

    painter.restore();
}

QColor ptyLens() { return {255, 168, 20}; }
QColor faultLens() { return {235, 30, 20}; }
QColor loadLens() { return {240, 236, 220}; }
QColor allocLens() { return {40, 140, 255}; }
QColor runLens() { return {40, 215, 70}; }
