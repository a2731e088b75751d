#pragma once

#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTransform>

class DigitPictures;

// A memory cell's word. It is drawn, as a text with Qt's device coordinate cache is, from a
// picture made once for its text, colour and place on the device; a new word's picture is put
// together from the digits' pictures where that is exact (see DigitPictures), which a run does
// at nearly every store.
class CellText final : public QGraphicsSimpleTextItem {
public:
    // The digit pictures are shared by the cells of a map and outlive them; without them every
    // picture is made afresh.
    CellText(const QString& text, const QFont& font, DigitPictures* digits);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    bool pictureFits(const QTransform& world, QPainter::RenderHints hints, qreal ratio) const;

    DigitPictures* digits;
    bool paintingPicture = false; // the picture is being made: the text is drawn plainly
    QImage picture;
    QRect deviceRect;
    // What the picture was made of and for.
    QString madeText;
    QBrush madeBrush;
    QFont madeFont;
    QTransform madeFor;
    QPainter::RenderHints madeHints;
    qreal madeRatio = 0;
};
