#pragma once

#include <QFont>
#include <QString>

class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsSimpleTextItem;

// A text label on a canvas: a box some characters wide in its background colour, placed by
// its top-left corner, with its text set inside the box by an anchor.
class CanvasLabel {
public:
    enum class Anchor { TopLeft, Centre, BottomRight };

    CanvasLabel(QGraphicsScene* canvas, int x, int y, int widthInChars, const QFont& font,
                const QString& foreground, const QString& background, Anchor anchor,
                const QString& text = {});

    void setText(const QString& text);
    QString text() const;
    void setForeground(const QString& colourName);
    void setZValue(double z);

    QGraphicsRectItem* box() const { return boxItem; }

private:
    void placeText();

    Anchor anchor;
    QGraphicsRectItem* boxItem;
    QGraphicsSimpleTextItem* textItem;
};
