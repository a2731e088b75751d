/*
 * Draws a one-line text strip as a black rectangle with a text item as its child, so moving,
 * stacking or clipping the rectangle carries the text along. Text and colour are set separately,
 * and each is remembered so that a repeated value touches no canvas item.
 */
#include "machine/messageLine.h"

#include "machine/namedColour.h"

#include <QBrush>
#include <QFontMetrics>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>

MessageLine::MessageLine(QGraphicsScene* canvas, int x, int y, const PanelStyle& style, const bool* running_)
    : running(running_)
{
    const QFont font = courier(10 + style.fs);
    const QFontMetrics metrics(font);
    background = canvas->addRect(0, 0, metrics.horizontalAdvance(QLatin1Char('0')) * widthInCharacters,
                                 metrics.height(), Qt::NoPen, QBrush(Qt::black));
    // The rectangle is drawn from its own origin and then moved, so the label, left at (0, 0) in
    // its parent, starts at the strip's top left corner.
    background->setPos(x, y);
    background->setZValue(layer);
    // A text longer than the line is cut at its right end, as on a fixed-width label.
    background->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    label = new QGraphicsSimpleTextItem(background); // owned by its parent item
    label->setFont(font);
    label->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    setColour(msgcolor);
}

void MessageLine::prompt(const QString& text)
{
    // During a run the given text is dropped, not kept for later: "Running" stays until the next
    // prompt after the run.
    const QString shown = (running && *running) ? QStringLiteral("Running") : text;
    if (shown == promptstring)
        return;
    promptstring = shown;
    label->setText(promptstring);
}

QString MessageLine::text() const { return promptstring; }

void MessageLine::setColour(const QString& colourName)
{
    if (colourName == shownColour)
        return;
    shownColour = colourName;
    label->setBrush(namedColour(colourName));
}

void MessageLine::restoreColour() { setColour(msgcolor); }

QString MessageLine::colour() const { return shownColour; }

QGraphicsItem* MessageLine::item() const { return background; }
