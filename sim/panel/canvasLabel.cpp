/*
 * Builds a scene label from two items: a borderless background rectangle and a text item that is
 * its child. The text is therefore placed in the box's own coordinates, and moving or restacking
 * the box takes it along. The box keeps the size worked out at construction, so a new text is only
 * placed again by the anchor.
 */
#include "panel/canvasLabel.h"

#include "machine/canvasText.h"
#include "machine/namedColour.h"

#include <QBrush>
#include <QFontMetrics>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>

namespace {
constexpr int padding = 1; // between the box's edge and its text
}

CanvasLabel::CanvasLabel(QGraphicsScene* canvas, int x, int y, int widthInChars, const QFont& font,
                         const QString& foreground, const QString& background, Anchor anchor_,
                         const QString& text)
    : anchor(anchor_)
{
    const QFontMetrics metrics(font);
    // The width counts in zeros of the font: two characters of 11 pixels each give 2 * 11 + 2 =
    // 24.
    const int width = widthInChars * metrics.horizontalAdvance(QLatin1Char('0')) + 2 * padding;
    const int height = metrics.height() + 2 * padding;
    boxItem = canvas->addRect(0, 0, width, height, QPen(Qt::NoPen), QBrush(namedColour(background)));
    boxItem->setPos(x, y);
    textItem = newSimpleText(text, font, boxItem); // owned by the box
    textItem->setBrush(namedColour(foreground));
    placeText();
}

void CanvasLabel::setText(const QString& text)
{
    if (textItem->text() == text)
        return;
    textItem->setText(text);
    placeText();
}

QString CanvasLabel::text() const
{
    return textItem->text();
}

void CanvasLabel::setForeground(const QString& colourName)
{
    textItem->setBrush(namedColour(colourName));
}

void CanvasLabel::setZValue(double z)
{
    boxItem->setZValue(z);
}

void CanvasLabel::placeText()
{
    const QRectF box = boxItem->rect();
    const QRectF size = textItem->boundingRect();
    switch (anchor) {
    case Anchor::TopLeft:
        textItem->setPos(padding, padding);
        break;
    case Anchor::Centre:
        textItem->setPos((box.width() - size.width()) / 2, (box.height() - size.height()) / 2);
        break;
    case Anchor::BottomRight:
        // A text 20 wide in a box 24 wide starts at 24 - 1 - 20 = 3; one wider than the box runs
        // out over its left edge.
        textItem->setPos(box.width() - padding - size.width(), box.height() - padding - size.height());
        break;
    }
}
