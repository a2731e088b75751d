#pragma once

#include "machine/style.h"

#include <QString>

class QGraphicsItem;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsSimpleTextItem;

// The status line under the memory map. While a run is on it reads "Running" whatever it is
// told, so descriptions written by the run loop never flicker past.
class MessageLine {
public:
    static constexpr int widthInCharacters = 76;

    // `running` is the run state the line consults; null means never running.
    MessageLine(QGraphicsScene* canvas, int x, int y, const PanelStyle& style, const bool* running = nullptr);

    void prompt(const QString& text);
    QString text() const;

    // A passing colour (pink, yellow); restoreColour goes back to msgcolor.
    void setColour(const QString& colourName);
    void restoreColour();
    QString colour() const;
    // The canvas item that holds the line (for stacking it among the map's items).
    QGraphicsItem* item() const;

    // In front of the memory map's cells and of the tape deck that covers the lower rows.
    static constexpr qreal layer = 2.0;

    QString promptstring;
    QString msgcolor = QStringLiteral("limegreen");

private:
    const bool* running;
    QGraphicsRectItem* background;
    QGraphicsSimpleTextItem* label;
    QString shownColour;
};
