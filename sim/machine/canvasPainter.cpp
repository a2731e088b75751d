#include "machine/canvasPainter.h"

#include "machine/namedColour.h"
#include "machine/style.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <charconv>
#include <cmath>

namespace {

// The number a picture's name ends in ("lampOn1" -> 1), or nothing.
std::optional<int> trailingNumber(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix))
        return std::nullopt;
    int n = 0;
    const std::string_view digits = name.substr(prefix.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return n;
}

// A one-line text laid out as Qt's simple text items lay it out, so that it stands on the
// same pixels.
void layOut(QTextLayout& layout)
{
    layout.setCacheEnabled(true);
    layout.beginLayout();
    while (layout.createLine().isValid())
        ;
    layout.endLayout();
    qreal y = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
}

QColor colourOf(const std::string& name)
{
    return namedColour(QString::fromStdString(name));
}

} // namespace

PanelMeasure::PanelMeasure(const PanelImages& images_) : images(images_) {}

const QFont& PanelMeasure::font(int points) const
{
    auto found = fonts.find(points);
    if (found == fonts.end())
        found = fonts.emplace(points, courier(points)).first;
    return found->second;
}

CanvasMeasure::Size PanelMeasure::text(int points, const std::string& text) const
{
    if (text.empty())
        return {};
    const std::string key = std::to_string(points) + ':' + text;
    if (const auto found = measured.find(key); found != measured.end())
        return found->second;
    QTextLayout layout(QString::fromStdString(text), font(points));
    layOut(layout);
    qreal width = 0, height = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        width = std::max(width, layout.lineAt(i).naturalTextWidth());
        height += layout.lineAt(i).height();
    }
    if (measured.size() > 4096) // a run stores many words: keep the table small
        measured.clear();
    return measured[key] = Size{width, height};
}

int PanelMeasure::digitWidth(int points) const { return QFontMetrics(font(points)).horizontalAdvance(QLatin1Char('0')); }

int PanelMeasure::lineHeight(int points) const { return QFontMetrics(font(points)).height(); }

const QPixmap& PanelMeasure::pixmap(const std::string& name) const
{
    static const QPixmap none;
    if (const auto c = trailingNumber(name, "lampOn"); c && *c >= 0 && *c < 3)
        return images.lampOn[*c];
    if (const auto c = trailingNumber(name, "lampOff"); c && *c >= 0 && *c < 3)
        return images.lampOff[*c];
    if (const auto f = trailingNumber(name, "tapedeck"); f && *f >= 0 && *f < 15)
        return images.reelFrame(*f);
    if (name == "tapehead")
        return images.tapehead;
    return none;
}

CanvasMeasure::Size PanelMeasure::picture(const std::string& name) const
{
    const QSizeF size = pixmap(name).deviceIndependentSize();
    return {size.width(), size.height()};
}

// ---- painting ----------------------------------------------------------------------------

CanvasPainter::CanvasPainter(const DisplayList& list_, const PanelMeasure& measure_) : list(list_), measure(measure_) {}

QRegion CanvasPainter::paintChanges(DisplayList& changing, qreal ratio)
{
    const DisplayList::Changes changes = changing.takeChanges();
    const QSize size(list.width(), list.height());
    if (picture.isNull() || picture.devicePixelRatio() != ratio) {
        picture = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        paint({0, 0, double(size.width()), double(size.height())});
        return QRegion(QRect(QPoint(0, 0), size));
    }
    QRegion painted;
    for (const CanvasBox& area : changes.areas) {
        paint(area);
        painted += QRectF(area.x, area.y, area.w, area.h).toAlignedRect();
    }
    return painted;
}

// The area is painted afresh on whole device pixels: the background, then every item that
// reaches into it, in order, clipped to it.
void CanvasPainter::paint(const CanvasBox& area)
{
    const qreal ratio = picture.devicePixelRatio();
    const QRect device = QRectF(area.x * ratio, area.y * ratio, area.w * ratio, area.h * ratio).toAlignedRect();
    const CanvasBox covered{device.x() / ratio, device.y() / ratio, device.width() / ratio, device.height() / ratio};
    QPainter painter(&picture);
    painter.setClipRect(QRectF(covered.x, covered.y, covered.w, covered.h));
    painter.fillRect(QRectF(covered.x, covered.y, covered.w, covered.h), colourOf(list.background()));
    for (const CanvasItem& item : list.items())
        if (item.visible && item.reach().intersects(covered))
            paintItem(painter, item);
}

void CanvasPainter::paintItem(QPainter& painter, const CanvasItem& item) const
{
    switch (item.kind) {
    case CanvasItem::Kind::Picture:
        painter.drawPixmap(QPointF(item.x, item.y), measure.pixmap(item.image));
        break;
    case CanvasItem::Kind::Fill:
        painter.fillRect(QRectF(item.x, item.y, item.w, item.h), colourOf(item.colour));
        break;
    case CanvasItem::Kind::Outline:
        painter.setPen(QPen(colourOf(item.colour)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(item.x, item.y, item.w, item.h));
        break;
    case CanvasItem::Kind::Line:
        painter.setPen(QPen(colourOf(item.colour)));
        painter.drawLine(QLineF(item.x, item.y, item.x + item.w, item.y + item.h));
        break;
    case CanvasItem::Kind::Text: {
        QTextLayout layout(QString::fromStdString(item.text), measure.font(item.points));
        layOut(layout);
        painter.setPen(QPen(colourOf(item.colour)));
        painter.setBrush(Qt::NoBrush);
        if (item.clip) {
            painter.save();
            painter.setClipRect(QRectF(item.clip->x, item.clip->y, item.clip->w, item.clip->h), Qt::IntersectClip);
            layout.draw(&painter, QPointF(item.x, item.y));
            painter.restore();
        } else {
            layout.draw(&painter, QPointF(item.x, item.y));
        }
        break;
    }
    }
}

// ---- the widget --------------------------------------------------------------------------

CanvasWidget::CanvasWidget(DisplayList& list_, const PanelMeasure& measure, QWidget* parent)
    : QWidget(parent), list(list_), painter(list_, measure)
{
    setFixedSize(list.width(), list.height());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void CanvasWidget::refresh()
{
    const QRegion painted = painter.paintChanges(list, devicePixelRatioF());
    if (!painted.isEmpty())
        update(painted);
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    // Whatever changed since the last refresh shows too (a grab of the window paints it); a
    // window moved to a screen of another ratio is painted afresh at that ratio.
    painter.paintChanges(list, devicePixelRatioF());
    QPainter out(this);
    out.setClipRegion(event->region());
    out.drawImage(QPointF(0, 0), painter.image());
}

int CanvasWidget::buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return 3;
    case Qt::BackButton:
        return 8;
    case Qt::ForwardButton:
        return 9;
    default:
        return 0;
    }
}

void CanvasWidget::deliver(const PointerHandler& handler, QMouseEvent* event)
{
    // The pixel under the pointer, even where the platform reports fractions of one.
    const QPointF at = event->position();
    if (handler)
        handler(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())),
                buttonNumber(event->button()));
    event->accept();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) { deliver(onPress, event); }

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) { deliver(onRelease, event); }

// The window system hands a quick second press over as a double click: on a memory cell it is
// a press like any other.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) { deliver(onPress, event); }
