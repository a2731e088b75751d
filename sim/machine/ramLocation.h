#pragma once

#include "machine/panelImages.h"
#include "machine/style.h"

#include <QString>

class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsSimpleTextItem;

// One memory cell of the memory map. Its word is the text it holds; every reader converts
// that text. A cleared cell holds "0000" hidden, so an empty map shows no digits.
class ramLocation {
public:
    ramLocation(int x, int y, const QString& data, QGraphicsScene* canvas, const PanelImages& images,
                const PanelStyle& style);

    void set_data(const QString& text);
    void clr_data();
    void clear_break();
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
    bool breakset = false;
    QGraphicsRectItem* underline;

private:
    QString colourName;
};
