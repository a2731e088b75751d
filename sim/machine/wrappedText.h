#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

// A text that wraps at a fixed width, each line centred: the key labels. It lays its text
// out once with a QTextLayout and draws it as a text item with its own document would, line
// for line and pixel for pixel, without the document, its layout and its text control that
// such an item builds: ninety labels are made at start-up.
class WrappedText : public QGraphicsItem {
public:
    WrappedText(const QFont& font, const QColor& colour, int width, QGraphicsItem* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

    QRectF boundingRect() const override { return box; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QFont font;
    QColor colour;
    qreal width;
    std::vector<std::unique_ptr<QTextLayout>> paragraphs; // one for each line of the text
    QRectF box;
};
