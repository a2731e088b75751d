#include "machine/canvasPainter.h"

#include "machine/namedColour.h"
#include "machine/style.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <charconv>
#include <iterator>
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
    const QTextLayout& laidOut = layout(points, text);
    qreal width = 0, height = 0;
    for (int i = 0; i < laidOut.lineCount(); ++i) {
        width = std::max(width, laidOut.lineAt(i).naturalTextWidth());
        height += laidOut.lineAt(i).height();
    }
    if (measured.size() > 4096) // a run stores many words: keep the table small
        measured.clear();
    return measured[key] = Size{width, height};
}

int PanelMeasure::digitWidth(int points) const { return QFontMetrics(font(points)).horizontalAdvance(QLatin1Char('0')); }

int PanelMeasure::lineHeight(int points) const { return QFontMetrics(font(points)).height(); }

const QTextLayout& PanelMeasure::layout(int points, const std::string& text) const
{
    const std::string key = std::to_string(points) + ':' + text;
    auto found = layouts.find(key);
    if (found == layouts.end()) {
        if (layouts.size() > 4096) // a run stores many words: keep the table small
            layouts.clear();
        auto made = std::make_unique<QTextLayout>(QString::fromStdString(text), font(points));
        layOut(*made);
        found = layouts.emplace(key, std::move(made)).first;
    }
    return *found->second;
}

const QColor& PanelMeasure::colour(const std::string& name) const
{
    auto found = colours.find(name);
    if (found == colours.end())
        found = colours.emplace(name, namedColour(QString::fromStdString(name))).first;
    return found->second;
}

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

// A text's picture blended onto black gives the very pixels the text drawn there gives; onto
// other colours the two roundings of the blend can differ by one, so a canvas of another colour
// draws its texts afresh each time (the OPER console's lines, which change seldom).
CanvasPainter::CanvasPainter(const DisplayList& list_, const PanelMeasure& measure_)
    : list(list_), measure(measure_), textPictures(measure_.colour(list_.background()) == QColor(Qt::black))
{
}

// The picture is painted in device pixels with a transform of the ratio's scale, and carries
// the ratio only between paints: the clips, fills and text pictures then fall on exactly the
// device pixels meant.
QRegion CanvasPainter::paintChanges(DisplayList& changing, qreal newRatio)
{
    const DisplayList::Changes changes = changing.takeChanges();
    const QSize size(list.width(), list.height());
    const bool afresh = picture.isNull() || ratio != newRatio;
    if (!afresh && changes.areas.empty())
        return {};
    if (afresh) {
        ratio = newRatio;
        picture = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
        texts.clear();
    }
    picture.setDevicePixelRatio(1);
    QRegion painted;
    {
        QPainter painter(&picture);
        if (afresh) {
            paint(painter, {0, 0, double(size.width()), double(size.height())});
            painted = QRegion(QRect(QPoint(0, 0), size));
        } else {
            for (const CanvasBox& area : changes.areas) {
                paint(painter, area);
                painted += QRectF(area.x, area.y, area.w, area.h).toAlignedRect();
            }
        }
    }
    picture.setDevicePixelRatio(ratio);
    return painted;
}

// The area is painted afresh on whole device pixels: the background, then every item that
// reaches into it, in order, clipped to it.
void CanvasPainter::paint(QPainter& painter, const CanvasBox& area)
{
    const QRect device = QRectF(area.x * ratio, area.y * ratio, area.w * ratio, area.h * ratio).toAlignedRect();
    const CanvasBox covered{device.x() / ratio, device.y() / ratio, device.width() / ratio, device.height() / ratio};
    painter.setWorldTransform(QTransform());
    painter.setClipRect(device);
    painter.fillRect(device, measure.colour(list.background()));
    painter.setWorldTransform(QTransform::fromScale(ratio, ratio));
    for (DisplayList::Index i : itemsNear(covered))
        if (list[i].visible && list.reach(i).intersects(covered))
            paintItem(painter, list[i]);
}

const std::vector<DisplayList::Index>& CanvasPainter::itemsNear(const CanvasBox& area)
{
    if (bandsVersion != list.placesVersion()) {
        bandsVersion = list.placesVersion();
        bands.assign(static_cast<std::size_t>(list.height() / bandHeight + 1), {});
        for (DisplayList::Index i = 0; i < list.items().size(); ++i) {
            const CanvasBox& reach = list.reach(i);
            if (reach.empty())
                continue;
            const int first = std::max(0, static_cast<int>(std::floor(reach.y / bandHeight)));
            const int last = std::min(static_cast<int>(bands.size()) - 1,
                                      static_cast<int>(std::floor((reach.y + reach.h) / bandHeight)));
            for (int b = first; b <= last; ++b)
                bands[static_cast<std::size_t>(b)].push_back(i);
        }
    }
    const int first = std::max(0, static_cast<int>(std::floor(area.y / bandHeight)));
    const int last = std::min(static_cast<int>(bands.size()) - 1, static_cast<int>(std::floor((area.y + area.h) / bandHeight)));
    if (first == last)
        return bands[static_cast<std::size_t>(first)];
    // Each band is in painting order already: their union is too.
    near = bands[static_cast<std::size_t>(first)];
    for (int b = first + 1; b <= last; ++b) {
        const std::vector<DisplayList::Index>& band = bands[static_cast<std::size_t>(b)];
        merged.clear();
        std::set_union(near.begin(), near.end(), band.begin(), band.end(), std::back_inserter(merged));
        near.swap(merged);
    }
    return near;
}

const CanvasPainter::TextPicture& CanvasPainter::textPicture(const CanvasItem& item, QPointF device)
{
    const QPoint whole(static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y())));
    const QPointF within = device - QPointF(whole);
    // The place within the pixel in 1/256ths: finer than any difference the glyphs show.
    const int fx = static_cast<int>(std::lround(within.x() * 256)), fy = static_cast<int>(std::lround(within.y() * 256));
    std::string key;
    key.reserve(item.colour.size() + item.text.size() + 24);
    for (const int n : {item.points, fx, fy}) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        key.append(digits, end);
        key += ':';
    }
    key += item.colour;
    key += ':';
    key += item.text;
    auto found = texts.find(key);
    if (found != texts.end())
        return found->second;
    if (texts.size() > 4096) // a run stores many words: keep the table small
        texts.clear();
    constexpr int margin = 3; // for the glyphs' edges beyond the laid-out box
    const QSize size(static_cast<int>(std::ceil(item.w * ratio + within.x())) + 2 * margin,
                     static_cast<int>(std::ceil(item.h * ratio + within.y())) + 2 * margin);
    TextPicture made{QImage(size, QImage::Format_ARGB32_Premultiplied), QPoint(-margin, -margin)};
    made.image.fill(Qt::transparent);
    QPainter painter(&made.image);
    painter.translate(within + QPointF(margin, margin));
    painter.scale(ratio, ratio);
    painter.setPen(QPen(measure.colour(item.colour)));
    measure.layout(item.points, item.text).draw(&painter, QPointF(0, 0));
    painter.end();
    return texts.emplace(std::move(key), std::move(made)).first->second;
}

void CanvasPainter::paintItem(QPainter& painter, const CanvasItem& item)
{
    switch (item.kind) {
    case CanvasItem::Kind::Picture:
        painter.drawPixmap(QPointF(item.x, item.y), measure.pixmap(item.image));
        break;
    case CanvasItem::Kind::Fill:
        painter.fillRect(QRectF(item.x, item.y, item.w, item.h), measure.colour(item.colour));
        break;
    case CanvasItem::Kind::Outline:
        painter.setPen(QPen(measure.colour(item.colour)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(item.x, item.y, item.w, item.h));
        break;
    case CanvasItem::Kind::Line:
        painter.setPen(QPen(measure.colour(item.colour)));
        painter.drawLine(QLineF(item.x, item.y, item.x + item.w, item.y + item.h));
        break;
    case CanvasItem::Kind::Text: {
        if (item.text.empty())
            break;
        if (!textPictures) {
            const QTextLayout& layout = measure.layout(item.points, item.text);
            painter.setPen(QPen(measure.colour(item.colour)));
            painter.setBrush(Qt::NoBrush);
            if (item.clip) {
                painter.save();
                painter.setClipRect(QRectF(item.clip->x, item.clip->y, item.clip->w, item.clip->h), Qt::IntersectClip);
            }
            layout.draw(&painter, QPointF(item.x, item.y));
            if (item.clip)
                painter.restore();
            break;
        }
        const QPointF device(item.x * ratio, item.y * ratio);
        const TextPicture& text = textPicture(item, device);
        const QPoint at = QPoint(static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y())))
                          + text.offset;
        if (item.clip) {
            painter.save();
            painter.setClipRect(QRectF(item.clip->x, item.clip->y, item.clip->w, item.clip->h), Qt::IntersectClip);
        }
        const QTransform world = painter.worldTransform();
        painter.setWorldTransform(QTransform());
        painter.drawImage(at, text.image);
        painter.setWorldTransform(world);
        if (item.clip)
            painter.restore();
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
    // Rect by rect: a copy under a clip of many rects takes the painter's slow way.
    QPainter out(this);
    const QImage& picture = painter.image();
    const qreal ratio = picture.devicePixelRatio();
    for (const QRect& rect : event->region()) {
        const QRect source = QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio)
                                 .toAlignedRect()
                                 .intersected(picture.rect());
        out.drawImage(QRectF(source.x() / ratio, source.y() / ratio, source.width() / ratio, source.height() / ratio),
                      picture, source);
    }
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
