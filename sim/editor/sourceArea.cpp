/*
 * Gives a plain text editor a clickable strip at its left and keeps line separators out of pasted
 * text. The strip's widget holds no marks itself: it passes paint events and left presses back to
 * the area, which keeps the break lines and the PC line and redraws the strip when they are
 * replaced. Painting and hit testing walk the visible blocks with the same geometry, so a press
 * finds the line whose mark is drawn there.
 */
#include "editor/sourceArea.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

class SourceMargin : public QWidget {
public:
    explicit SourceMargin(SourceArea* area) : QWidget(area), area(area) {}

protected:
    void paintEvent(QPaintEvent* event) override { area->paintMargin(event); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // The strip's top is level with the viewport's, so y needs no conversion. A press below
        // the last line finds no line and is ignored.
        if (const std::optional<int> line = area->lineAt(event->position().toPoint().y()); line && area->marginClicked)
            area->marginClicked(*line);
    }

private:
    SourceArea* area;
};

SourceArea::SourceArea(QWidget* parent) : QPlainTextEdit(parent), strip(new SourceMargin(this))
{
    strip->setObjectName(QStringLiteral("margin"));
    strip->setCursor(Qt::PointingHandCursor);
    // Keeps the text clear of the strip, which would otherwise cover its first pixels.
    setViewportMargins(marginWidth, 0, 0, 0);
    // Scrolling the text does not move the strip, a separate widget: dy shifts its pixels along,
    // and without a shift only the rows that changed are redrawn.
    connect(this, &QPlainTextEdit::updateRequest, strip, [this](const QRect& rect, int dy) {
        if (dy != 0)
            strip->scroll(0, dy);
        else
            strip->update(0, rect.y(), strip->width(), rect.height());
    });
}

void SourceArea::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect inside = contentsRect();
    strip->setGeometry(inside.left(), inside.top(), marginWidth, inside.height());
}

void SourceArea::setMarginMarks(std::vector<int> breakLines, std::optional<int> pcLine)
{
    breaks = std::move(breakLines);
    pc = pcLine;
    strip->update();
}

std::optional<int> SourceArea::lineAt(int y) const
{
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > y)
            break;
        // The bottom edge belongs to the next line: with boxes 0 to 15 and 15 to 30, y = 15 gives
        // the second.
        if (y < box.bottom())
            return block.blockNumber() + 1;
    }
    return std::nullopt;
}

void SourceArea::paintMargin(QPaintEvent* event)
{
    QPainter painter(strip);
    // The strip is a shade apart from the text, so that it reads as a place to click.
    painter.fillRect(event->rect(), QColor::fromString(QLatin1String("navy")));
    painter.setRenderHint(QPainter::Antialiasing);
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > event->rect().bottom())
            break;
        const int line = block.blockNumber() + 1;
        // The first text line of the block, where the mark goes.
        const qreal height = std::min(box.height(), static_cast<qreal>(fontMetrics().height()));
        // A wrapped block is taller than one text line, hence the smaller height above: at 16 px
        // the 8 px mark starts 4 px below the block's top.
        const QRectF mark(2, box.top() + (height - 8) / 2, 8, 8);
        if (std::find(breaks.begin(), breaks.end(), line) != breaks.end()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromString(QLatin1String("red")));
            painter.drawEllipse(mark);
        }
        // Drawn after the dot, so the arrow lies over it on a line that has both; an empty pc
        // equals no line.
        if (pc == line) {
            QPainterPath arrow;
            arrow.moveTo(mark.left(), mark.top());
            arrow.lineTo(mark.right() + 1, mark.center().y());
            arrow.lineTo(mark.left(), mark.bottom());
            arrow.closeSubpath();
            painter.setPen(QPen(QColor::fromString(QLatin1String("black")), 1));
            painter.setBrush(QColor::fromString(QLatin1String("lightgreen")));
            painter.drawPath(arrow);
        }
    }
}

QString SourceArea::withLineEnds(QString text)
{
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

QString SourceArea::sourceText(const QTextDocument& document)
{
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The line end goes between blocks, so none is added after the last one.
        if (block != document.begin())
            text += QLatin1Char('\n');
        text += block.text();
    }
    return text;
}

void SourceArea::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText() || !source->text().contains(QChar::LineSeparator)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(withLineEnds(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}
