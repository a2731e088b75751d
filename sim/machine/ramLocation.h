#pragma once

#include "machine/panelImages.h"
#include "machine/style.h"

#include <QString>

class DigitPictures;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsSimpleTextItem;

// One memory cell as the memory map draws it: its word, shown or hidden, its colour and the PC
// underline. The machine holds the word itself; a cleared cell shows no digits at all.
class ramLocation {
public:
    // Cells of one map share its digit pictures, which outlive them; without them each word's
    // picture is made afresh.
    ramLocation(int x, int y, const QString& data, QGraphicsScene* canvas, const PanelImages& images,
                const PanelStyle& style, DigitPictures* digits = nullptr);

    void set_data(const QString& text);
    void clr_data();
    void set_underline();
    void clear_underline();
    void setTextColour(const QString& colourName);

    // What the map shows of this cell, for readers that look at the display.
    bool textShown() const;
    bool underlineShown() const;
    QString textColour() const;

    int x;
    int y;
    QString data;
    QGraphicsScene* canvas;
    QGraphicsSimpleTextItem* text;
    QGraphicsRectItem* underline;

private:
    QString colourName;
};
