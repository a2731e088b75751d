#include "machine/wrappedText.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextOption>

WrappedText::WrappedText(const QFont& font_, const QColor& colour_, int width_, QGraphicsItem* parent)
    : QGraphicsItem(parent), font(font_), colour(colour_), width(width_)
{
    setText(QString());
}

void WrappedText::setText(const QString& text)
{
    prepareGeometryChange();
    paragraphs.clear();
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal top = 0;
    // As a document does: each line of the text is a paragraph laid out on its own, the next
    // starting where the last one's bottom line ends. Within a paragraph a wrapped line
    // follows at the font's line spacing, which with this font's negative leading is a pixel
    // less than a line's height.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        auto& layout = *paragraphs.emplace_back(std::make_unique<QTextLayout>(line, font));
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.setPosition(QPointF(0, top));
        layout.beginLayout();
        qreal y = 0;
        qreal bottom = 0;
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLeadingIncluded(true);
            row.setLineWidth(width);
            row.setPosition(QPointF(0, y));
            bottom = y + row.height();
            y += row.height() + std::min<qreal>(0, row.leading());
        }
        layout.endLayout();
        top += bottom;
    }
    box = QRectF(0, 0, width, top);
    update();
}

QString WrappedText::text() const
{
    QStringList lines;
    for (const auto& layout : paragraphs)
        lines << layout->text();
    return lines.join(QLatin1Char('\n'));
}

void WrappedText::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->save();
    painter->setClipRect(option->exposedRect, Qt::IntersectClip);
    painter->setPen(colour);
    for (const auto& layout : paragraphs)
        layout->draw(painter, QPointF(0, 0));
    painter->restore();
}
