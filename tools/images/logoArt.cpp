/*
 * Paints the name badge in layers: chamfered plate, enamel, name with its shadow, stripes, small
 * caption and a final gloss. Text is turned into outlines and stretched to a set width, so the
 * lines keep their length even when a fallback font is used. Later layers cover earlier ones, so
 * the order of the steps matters.
 */
#include "logoArt.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

namespace {

// The size is rounded because Qt takes whole pixels here. The spacing is in pixels too, but
// applies before drawFitted stretches the outline.
QFont badgeFont(double pixelSize, int weight, double spacing)
{
    QFont font(QStringLiteral("Nimbus Sans"));
    font.setFamilies({QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    // Unhinted outlines keep their true shape, which suits text that is scaled as a path.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Draws `text` centred on `centreX` with its baseline at `baseline`, widened
// or narrowed to `width` pixels.
void drawFitted(QPainter &painter, const QString &text, const QFont &font, double centreX, double baseline,
                double width, const QBrush &brush)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    painter.save();
    // The transforms act on the path in reverse order: its middle is moved to x = 0, it is
    // stretched, then it is placed. An outline 100 wide fitted to 128 is scaled by 1.28 across,
    // while its height is unchanged. The text needs a visible outline, because its width is the
    // divisor.
    painter.translate(centreX, baseline);
    painter.scale(width / bounds.width(), 1.0);
    painter.translate(-bounds.center().x(), 0);
    painter.setBrush(brush);
    painter.drawPath(path);
    painter.restore();
}

}  // namespace

void drawLogo(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);

    // The one-pixel inset leaves room for the smoothed edge inside the image.
    const QRectF plate(1.0, 1.0, logoSize.width() - 2.0, logoSize.height() - 2.0);

    // Bright chamfer, then the enamel.
    QLinearGradient chamfer(0, plate.top(), 0, plate.bottom());
    chamfer.setColorAt(0.0, QColor(250, 250, 250));
    chamfer.setColorAt(1.0, QColor(120, 122, 126));
    painter.setBrush(chamfer);
    painter.drawRoundedRect(plate, 5.0, 5.0);

    const QRectF enamel = plate.adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient body(0, enamel.top(), 0, enamel.bottom());
    body.setColorAt(0.0, QColor(46, 48, 54));
    body.setColorAt(1.0, QColor(20, 21, 24));
    painter.setBrush(body);
    painter.drawRoundedRect(enamel, 4.0, 4.0);

    // The name, in heavy extended capitals with an engraved shadow.
    const QFont nameFont = badgeFont(27, QFont::Black, 1.5);
    // The shadow goes first, 0.6 pixels right and down, so the letters drawn next leave only a
    // thin edge of it showing.
    drawFitted(painter, QStringLiteral("TAVIK-B"), nameFont, 78.6, 33.6, 128, QColor(0, 0, 0, 180));
    QLinearGradient letters(0, 12, 0, 33);
    letters.setColorAt(0.0, QColor(255, 255, 250));
    letters.setColorAt(1.0, QColor(214, 210, 198));
    drawFitted(painter, QStringLiteral("TAVIK-B"), nameFont, 78.0, 33.0, 128, letters);

    // Three stripes running the width of the plate.
    const QColor stripes[] = {QColor(238, 150, 30), QColor(222, 92, 26), QColor(176, 42, 28)};
    // Stripes 2.6 high at steps of 3.6 leave gaps of one pixel: tops at 39.0, 42.6 and 46.2, the
    // last ending at 48.8, above the caption.
    double y = 39.0;
    for (const QColor &c : stripes) {
        painter.setBrush(c);
        painter.drawRect(QRectF(enamel.left(), y, enamel.width(), 2.6));
        y += 3.6;
    }

    const QFont smallFont = badgeFont(7, QFont::Bold, 1.6);
    drawFitted(painter, QStringLiteral("16-BIT  MINICOMPUTER"), smallFont, 78.0, 57.5, 110, QColor(190, 190, 186));

    // Gloss across the upper half of the enamel.
    QLinearGradient gloss(0, enamel.top(), 0, enamel.top() + enamel.height() * 0.5);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 40));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(gloss);
    // The shape ends where the gradient reaches zero alpha, so no seam shows halfway down.
    painter.drawRoundedRect(enamel.adjusted(0, 0, 0, -enamel.height() * 0.5), 4.0, 4.0);

    painter.restore();
}
