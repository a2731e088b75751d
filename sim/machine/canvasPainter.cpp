#include "machine/canvasPainter.h"

#include "machine/namedColour.h"
#include "machine/style.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>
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

// A text wrapped at a width as a text document lays out one paragraph: each line centred and
// its leading included, a wrapped line following at the font's line spacing, which with this
// font's negative leading is a pixel less than a line's height.
void layOutWrapped(QTextLayout& layout, qreal width)
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLeadingIncluded(true);
        row.setLineWidth(width);
        row.setPosition(QPointF(0, y));
        y += row.height() + std::min<qreal>(0, row.leading());
    }
    layout.endLayout();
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

std::optional<qreal> PanelMeasure::monospacedAdvance(int points, const std::string& text) const
{
    if (text.size() < 2)
        return std::nullopt;
    for (const char c : text)
        if (c < 0x20 || c > 0x7E)
            return std::nullopt;
    auto found = advances.find(points);
    if (found == advances.end()) {
        // Checked once a size: the advance of one digit, sixteen times, is the width of sixteen.
        std::optional<qreal> advance;
        if (QFontInfo(font(points)).fixedPitch()) {
            const qreal one = layout(points, "0").lineAt(0).naturalTextWidth();
            const qreal sixteen = layout(points, "0123456789ABCDEF").lineAt(0).naturalTextWidth();
            if (one > 0 && sixteen == 16 * one)
                advance = one;
        }
        found = advances.emplace(points, advance).first;
    }
    return found->second;
}

CanvasMeasure::Size PanelMeasure::text(int points, const std::string& text) const
{
    if (text.empty())
        return {};
    if (const std::optional<qreal> advance = monospacedAdvance(points, text))
        return {*advance * double(text.size()), this->text(points, "0").height};
    const std::string key = std::to_string(points) + ':' + text;
    if (const auto found = measured.find(key); found != measured.end())
        return found->second;
    const QTextLayout& laidOut = layout(points, text);
    qreal width = 0, height = 0;
    for (int i = 0; i < laidOut.lineCount(); ++i) {
        width = std::max(width, laidOut.lineAt(i).naturalTextWidth());
        height += laidOut.lineAt(i).height();
    }
    if (measured.size() > 512) // a run stores many words: keep the table small
        measured.clear();
    return measured[key] = Size{width, height};
}

// The glyphs' outlines from the text's baseline, which the layout puts at its line's ascent.
CanvasBox PanelMeasure::ink(int points, const std::string& text) const
{
    if (const std::optional<qreal> advance = monospacedAdvance(points, text)) {
        CanvasBox glyphs;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ')
                continue;
            CanvasBox one = ink(points, std::string(1, text[i]));
            one.x += *advance * double(i);
            glyphs = glyphs.united(one);
        }
        return glyphs;
    }
    const std::string key = std::to_string(points) + ':' + text;
    if (const auto found = inks.find(key); found != inks.end())
        return found->second;
    if (inks.size() > 512)
        inks.clear();
    const QTextLayout& laidOut = layout(points, text);
    const qreal ascent = laidOut.lineCount() > 0 ? laidOut.lineAt(0).ascent() : 0;
    const QRectF glyphs = QFontMetricsF(font(points)).tightBoundingRect(QString::fromStdString(text));
    return inks[key] = CanvasBox{glyphs.x(), ascent + glyphs.y(), glyphs.width(), glyphs.height()};
}

int PanelMeasure::digitWidth(int points) const { return QFontMetrics(font(points)).horizontalAdvance(QLatin1Char('0')); }

int PanelMeasure::lineHeight(int points) const { return QFontMetrics(font(points)).height(); }

const QTextLayout& PanelMeasure::layout(int points, const std::string& text) const
{
    const std::string key = std::to_string(points) + ':' + text;
    auto found = layouts.find(key);
    if (found == layouts.end()) {
        if (layouts.size() > 512) // a run stores many words: keep the table small
            layouts.clear();
        auto made = std::make_unique<QTextLayout>(QString::fromStdString(text), font(points));
        layOut(*made);
        found = layouts.emplace(key, std::move(made)).first;
    }
    return *found->second;
}

const QTextLayout& PanelMeasure::layout(const CanvasItem& text) const
{
    if (text.wrap <= 0)
        return layout(text.points, text.text);
    const std::string key = std::to_string(text.points) + ':' + std::to_string(text.wrap) + ':' + text.text;
    auto found = wraps.find(key);
    if (found == wraps.end()) {
        if (wraps.size() > 512)
            wraps.clear();
        auto made = std::make_unique<QTextLayout>(QString::fromStdString(text.text), font(text.points));
        layOutWrapped(*made, text.wrap);
        found = wraps.emplace(key, std::move(made)).first;
    }
    return *found->second;
}

CanvasMeasure::Size PanelMeasure::wrapped(int points, const std::string& text, double width) const
{
    CanvasItem item = CanvasItem::label(text, points, "", 0, 0, 0, 0);
    item.wrap = width;
    const QTextLayout& laidOut = layout(item);
    if (laidOut.lineCount() == 0)
        return {width, 0};
    const QTextLine last = laidOut.lineAt(laidOut.lineCount() - 1);
    return {width, last.y() + last.height()};
}

const QColor& PanelMeasure::colour(const std::string& name) const
{
    auto found = colours.find(name);
    if (found == colours.end())
        found = colours.emplace(name, namedColour(QString::fromStdString(name))).first;
    return found->second;
}

const QPen& PanelMeasure::pen(const std::string& colour, double width) const
{
    // Made once: a pen made anew for every line and outline a frame paints costs more than
    // drawing it.
    const auto key = std::make_pair(colour, width);
    auto found = pens.find(key);
    if (found == pens.end())
        found = pens.emplace(key, QPen(this->colour(colour), width)).first;
    return found->second;
}

const QPixmap& PanelMeasure::pixmap(const std::string& name) const
{
    // A frame paints dozens of lamps: each name is read once.
    if (const auto found = pixmaps.find(name); found != pixmaps.end())
        return *found->second;
    return *pixmaps.emplace(name, &findPixmap(name)).first->second;
}

const QPixmap& PanelMeasure::findPixmap(const std::string& name) const
{
    static const QPixmap none;
    if (const auto c = trailingNumber(name, "lampOn"); c && *c >= 0 && *c < 3)
        return images.lampOn[*c];
    if (const auto c = trailingNumber(name, "lampOff"); c && *c >= 0 && *c < 3)
        return images.lampOff[*c];
    if (const auto f = trailingNumber(name, "tapedeck"); f && *f >= 0 && *f < 15)
        return images.reelFrame(*f);
    if (const auto c = trailingNumber(name, "keyOff"); c && *c >= 0 && *c < 5)
        return images.keyOff[*c];
    if (const auto c = trailingNumber(name, "keyDown"); c && *c >= 0 && *c < 5)
        return images.keyDown[*c];
    if (const auto c = trailingNumber(name, "keyUp"); c && *c >= 0 && *c < 5)
        return images.keyUp[*c];
    if (name == "tapehead")
        return images.tapehead;
    if (name == "logo")
        return images.logo;
    if (name == "grill")
        return images.grill;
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
    : list(list_), measure(measure_), textPictures(measure_.colour(list_.background()) == QColor(Qt::black)),
      opaqueBackground(measure_.colour(list_.background()).alpha() == 255)
{
}

CanvasPainter::~CanvasPainter() = default;

// The picture is painted in device pixels with a transform of the ratio's scale, and carries
// the ratio only between paints: the clips, fills and text pictures then fall on exactly the
// device pixels meant.
QRegion CanvasPainter::paintChanges(DisplayList& changing, qreal newRatio)
{
    const DisplayList::Changes changes = changing.takeChanges();
    const QSize size(list.width(), list.height());
    const bool afresh = picture.isNull() || ratio != newRatio;
    // The grid follows the items' moves; a list that has grown since is indexed afresh.
    if (afresh || stamps.size() != list.items().size())
        buildGrid();
    else
        for (const DisplayList::Moved& move : changes.moved)
            moveInGrid(move.item, move.from);
    if (afresh) {
        open.reset();
        ratio = newRatio;
        // The backing stores' own format: the window copies the picture without converting it.
        picture = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        texts.clear();
        glyphs.clear();
        enlarged.clear();
    }
    QRegion painted;
    if (!afresh && changes.areas.empty())
        return painted;
    // The painter stays open from paint to paint: beginning one costs as much as painting a
    // tick's lamps. A copy of the picture taken meanwhile keeps the pixels it had, as Qt copies
    // an image that a painter is open on.
    picture.setDevicePixelRatio(1);
    if (!open)
        open = std::make_unique<QPainter>(&picture);
    {
        QPainter& painter = *open;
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
    // At a ratio of 1 both transforms are the identity, which the painter already has.
    if (ratio != 1)
        painter.setWorldTransform(QTransform());
    painter.setClipRect(device);
    painter.fillRect(device, measure.colour(list.background()));
    if (ratio != 1)
        painter.setWorldTransform(QTransform::fromScale(ratio, ratio));
    for (DisplayList::Index i : itemsNear(covered))
        if (list[i].visible && list.reach(i).intersects(covered))
            paintItem(painter, list[i]);
}

// The canvas is cut into cells of a grid, each knowing the items that reach into it, in
// painting order; an area gathers the items of the cells it touches, each once.
std::array<int, 4> CanvasPainter::cellRange(const CanvasBox& box) const
{
    const int columns = list.width() / cellWidth + 1, rows = list.height() / cellHeight + 1;
    const auto clamp = [](int v, int most) { return std::clamp(v, 0, most - 1); };
    return {clamp(static_cast<int>(std::floor(box.x / cellWidth)), columns),
            clamp(static_cast<int>(std::floor((box.x + box.w) / cellWidth)), columns),
            clamp(static_cast<int>(std::floor(box.y / cellHeight)), rows),
            clamp(static_cast<int>(std::floor((box.y + box.h) / cellHeight)), rows)};
}

void CanvasPainter::buildGrid()
{
    const int columns = list.width() / cellWidth + 1, rows = list.height() / cellHeight + 1;
    grid.assign(static_cast<std::size_t>(columns * rows), {});
    stamps.assign(list.items().size(), 0);
    for (DisplayList::Index i = 0; i < list.items().size(); ++i) {
        const CanvasBox& reach = list.reach(i);
        if (reach.empty())
            continue;
        const auto [x0, x1, y0, y1] = cellRange(reach);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                grid[static_cast<std::size_t>(y * columns + x)].push_back(i);
    }
}

// A moved item leaves the cells it reached and joins those it reaches now, in its place.
void CanvasPainter::moveInGrid(DisplayList::Index item, const CanvasBox& from)
{
    const int columns = list.width() / cellWidth + 1;
    if (!from.empty()) {
        const auto [x0, x1, y0, y1] = cellRange(from);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                auto& cell = grid[static_cast<std::size_t>(y * columns + x)];
                const auto at = std::lower_bound(cell.begin(), cell.end(), item);
                if (at != cell.end() && *at == item)
                    cell.erase(at);
            }
    }
    const CanvasBox& reach = list.reach(item);
    if (reach.empty())
        return;
    const auto [x0, x1, y0, y1] = cellRange(reach);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            auto& cell = grid[static_cast<std::size_t>(y * columns + x)];
            const auto at = std::lower_bound(cell.begin(), cell.end(), item);
            if (at == cell.end() || *at != item)
                cell.insert(at, item);
        }
}

const std::vector<DisplayList::Index>& CanvasPainter::itemsNear(const CanvasBox& area)
{
    const int columns = list.width() / cellWidth + 1;
    ++stamp;
    near.clear();
    const auto [x0, x1, y0, y1] = cellRange(area);
    DisplayList::Index first = stamps.size(), last = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (DisplayList::Index i : grid[static_cast<std::size_t>(y * columns + x)])
                if (stamps[i] != stamp) {
                    stamps[i] = stamp;
                    near.push_back(i);
                    first = std::min(first, i);
                    last = std::max(last, i);
                }
    // The items of an area mostly lie close together in the list: then reading their stamps in
    // order is quicker than sorting them.
    if (!near.empty() && last - first < 4 * near.size()) {
        near.clear();
        for (DisplayList::Index i = first; i <= last; ++i)
            if (stamps[i] == stamp)
                near.push_back(i);
    } else {
        std::sort(near.begin(), near.end());
    }
    return near;
}

// A text's picture without the clear rows and columns around its glyphs, which blending would
// only pass over: the pixels it puts down are the same.
CanvasPainter::TextPicture CanvasPainter::croppedToInk(TextPicture made)
{
    const QImage& image = made.image;
    const int width = image.width(), height = image.height();
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* const row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (row[x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
    }
    if (right < 0)
        return {QImage(), made.offset};
    if (left == 0 && top == 0 && right == width - 1 && bottom == height - 1)
        return made;
    return {image.copy(left, top, right - left + 1, bottom - top + 1), made.offset + QPoint(left, top)};
}

// Where a text's picture is kept: its size, place within a pixel, colour, wrap and text. Built
// in one buffer kept from call to call, so that finding a picture allocates nothing.
const std::string& CanvasPainter::pictureKey(const CanvasItem& item, int fx, int fy, std::string_view text)
{
    keyBuffer.clear();
    for (const int n : {item.points, fx, fy}) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        keyBuffer.append(digits, end);
        keyBuffer += ':';
    }
    keyBuffer += item.colour;
    keyBuffer += ':';
    // The width a text wraps at, as its shortest exact digits: formatting it through printf
    // cost more than the look-up it keys.
    char wrapDigits[32];
    keyBuffer.append(wrapDigits, std::to_chars(wrapDigits, wrapDigits + sizeof wrapDigits, item.wrap).ptr);
    keyBuffer += ':';
    keyBuffer += text;
    return keyBuffer;
}

const CanvasPainter::TextPicture& CanvasPainter::textPicture(const CanvasItem& item, QPointF device)
{
    const QPoint whole(static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y())));
    const QPointF within = device - QPointF(whole);
    // The place within the pixel in 1/256ths: finer than any difference the glyphs show.
    const int fx = static_cast<int>(std::lround(within.x() * 256)), fy = static_cast<int>(std::lround(within.y() * 256));
    // One character's pictures, the pieces words are put together from, are kept apart from the
    // words': a run's many words would push them out.
    auto& table = item.text.size() == 1 ? glyphs : texts;
    if (const auto found = table.find(pictureKey(item, fx, fy, item.text)); found != table.end())
        return found->second;
    std::string key = keyBuffer; // putting a word together finds its characters' pictures
    constexpr int margin = 3; // for the glyphs' edges beyond the laid-out box
    const QSize size(static_cast<int>(std::ceil(item.w * ratio + within.x())) + 2 * margin,
                     static_cast<int>(std::ceil(item.h * ratio + within.y())) + 2 * margin);
    // A new word of a run is put together from its digits where that is exact: laying out and
    // drawing it afresh is the dearest thing a tick does. Only a one-line text is: a wrapped
    // one's lines are centred in its width, each where its own layout puts it. A steady text (a
    // key's label, a row's caption) is drawn once and kept, so it is always drawn whole.
    const bool composable = item.wrap == 0 && !item.steady;
    if (const std::optional<qreal> advance = composable ? measure.monospacedAdvance(item.points, item.text) : std::nullopt)
        if (std::optional<TextPicture> put = composed(item, device, size, margin, *advance)) {
            if (texts.size() > 512)
                texts.clear();
            return texts.emplace(std::move(key), croppedToInk(std::move(*put))).first->second;
        }
    if (texts.size() > 512) // a run stores many words: keep the table small
        texts.clear();
    if (glyphs.size() > 4096)
        glyphs.clear();
    TextPicture made{QImage(size, QImage::Format_ARGB32_Premultiplied), QPoint(-margin, -margin)};
    made.image.fill(Qt::transparent);
    QPainter painter(&made.image);
    painter.translate(within + QPointF(margin, margin));
    painter.scale(ratio, ratio);
    painter.setPen(measure.pen(item.colour));
    measure.layout(item).draw(&painter, QPointF(0, 0));
    painter.end();
    return table.emplace(std::move(key), croppedToInk(std::move(made))).first->second;
}

std::optional<CanvasPainter::TextPicture> CanvasPainter::composed(const CanvasItem& item, QPointF device, QSize size,
                                                                  int margin, qreal advance)
{
    const QPoint whole(static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y())));
    TextPicture made{QImage(size, QImage::Format_ARGB32_Premultiplied), QPoint(-margin, -margin)};
    made.image.fill(Qt::transparent);
    const QPoint origin = whole + made.offset; // the picture's corner in device pixels
    auto* const bits = reinterpret_cast<QRgb*>(made.image.bits());
    const qsizetype stride = made.image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const int width = made.image.width(), height = made.image.height();
    for (std::size_t i = 0; i < item.text.size(); ++i) {
        if (item.text[i] == ' ')
            continue;
        // A character's picture already made is found from its place alone, which is all that
        // fitting the character would change.
        const QPointF at((item.x + advance * double(i)) * ratio, item.y * ratio);
        const QPoint atPixel(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
        const QPointF within = at - QPointF(atPixel);
        const int fx = static_cast<int>(std::lround(within.x() * 256)), fy = static_cast<int>(std::lround(within.y() * 256));
        TextPicture glyph; // a copy where it is made: the table may change meanwhile
        if (const auto found = glyphs.find(pictureKey(item, fx, fy, std::string_view(&item.text[i], 1)));
            found != glyphs.end()) {
            glyph = found->second;
        } else {
            CanvasItem one = item;
            one.text = std::string(1, item.text[i]);
            one.x = item.x + advance * double(i);
            measure.fit(one);
            glyph = textPicture(one, QPointF(one.x * ratio, one.y * ratio));
        }
        const QPoint place = QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())))
                             + glyph.offset - origin;
        const auto* const glyphBits = reinterpret_cast<const QRgb*>(glyph.image.constBits());
        const qsizetype glyphStride = glyph.image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
        const int glyphWidth = glyph.image.width(), glyphHeight = glyph.image.height();
        for (int y = 0; y < glyphHeight; ++y) {
            const QRgb* from = glyphBits + y * glyphStride;
            const int ty = place.y() + y;
            for (int x = 0; x < glyphWidth; ++x) {
                if (from[x] == 0)
                    continue;
                const int tx = place.x() + x;
                if (tx < 0 || ty < 0 || tx >= width || ty >= height)
                    return std::nullopt;
                QRgb& to = bits[ty * stride + tx];
                if (to != 0)
                    return std::nullopt; // two glyphs share this pixel
                to = from[x];
            }
        }
    }
    return made;
}

void CanvasPainter::paintItem(QPainter& painter, const CanvasItem& item)
{
    switch (item.kind) {
    case CanvasItem::Kind::Picture: {
        // At a whole ratio above 1, a picture on whole device pixels is copied from a copy of it
        // enlarged once, pixel by pixel as the painter would enlarge it each time.
        const QPointF device(item.x * ratio, item.y * ratio);
        if (ratio > 1 && ratio == std::floor(ratio) && device == QPointF(std::floor(device.x()), std::floor(device.y()))) {
            auto found = enlarged.find(item.image);
            if (found == enlarged.end()) {
                const QPixmap& pixmap = measure.pixmap(item.image);
                const QSize size = (pixmap.deviceIndependentSize() * ratio).toSize();
                QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
                if (image.size() != size)
                    image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                image.setDevicePixelRatio(1);
                found = enlarged.emplace(item.image, std::move(image)).first;
            }
            const QTransform world = painter.worldTransform();
            painter.setWorldTransform(QTransform());
            painter.drawImage(device.toPoint(), found->second);
            painter.setWorldTransform(world);
            break;
        }
        painter.drawPixmap(QPointF(item.x, item.y), measure.pixmap(item.image));
        break;
    }
    case CanvasItem::Kind::Fill:
        painter.fillRect(QRectF(item.x, item.y, item.w, item.h), measure.colour(item.colour));
        break;
    case CanvasItem::Kind::Outline: {
        // On whole pixels at a ratio of 1, a one-pixel outline of an opaque colour covers the
        // rectangle's edges and the pixels right of and below them, as the painter's thin pen
        // strokes it: four fills put down the very same pixels for a third of the stroke's cost.
        const QColor& colour = measure.colour(item.colour);
        const auto whole = [](double v) { return v == std::floor(v); };
        if (ratio == 1 && item.pen == 1 && colour.alpha() == 255 && item.w >= 1 && item.h >= 1 && whole(item.x)
            && whole(item.y) && whole(item.w) && whole(item.h)) {
            const int x = static_cast<int>(item.x), y = static_cast<int>(item.y);
            const int w = static_cast<int>(item.w), h = static_cast<int>(item.h);
            painter.fillRect(QRect(x, y, w + 1, 1), colour);
            painter.fillRect(QRect(x, y + h, w + 1, 1), colour);
            if (h > 1) {
                painter.fillRect(QRect(x, y + 1, 1, h - 1), colour);
                painter.fillRect(QRect(x + w, y + 1, 1, h - 1), colour);
            }
            break;
        }
        painter.setPen(measure.pen(item.colour, item.pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(item.x, item.y, item.w, item.h));
        break;
    }
    case CanvasItem::Kind::Line: {
        // A level or upright line on whole pixels at a ratio of 1 covers the pixels from one end
        // to the other, both ends included, as the thin pen strokes it: one fill puts down the same.
        const QColor& colour = measure.colour(item.colour);
        const auto whole = [](double v) { return v == std::floor(v); };
        if (ratio == 1 && colour.alpha() == 255 && (item.w == 0 || item.h == 0) && whole(item.x) && whole(item.y)
            && whole(item.w) && whole(item.h)) {
            const int x = static_cast<int>(std::min(item.x, item.x + item.w));
            const int y = static_cast<int>(std::min(item.y, item.y + item.h));
            painter.fillRect(QRect(x, y, static_cast<int>(std::abs(item.w)) + 1, static_cast<int>(std::abs(item.h)) + 1),
                             colour);
            break;
        }
        // At an even ratio the pen is `ratio` device pixels wide, centred on the line, and its
        // square ends reach half a canvas pixel beyond each end: the band's edges fall between
        // device pixels, so one fill of it covers exactly the pixels whose centres the stroke
        // covers. (Corners, where an outline's joins meet pixel centres, are left to the pen.)
        if (ratio >= 2 && ratio == 2 * std::floor(ratio / 2) && colour.alpha() == 255 && (item.w == 0) != (item.h == 0)
            && whole(item.x) && whole(item.y) && whole(item.w) && whole(item.h)) {
            const double half = 0.5; // of the pen, in canvas pixels
            const double x = std::min(item.x, item.x + item.w), y = std::min(item.y, item.y + item.h);
            painter.fillRect(QRectF(x - half, y - half, std::abs(item.w) + 2 * half, std::abs(item.h) + 2 * half), colour);
            break;
        }
        painter.setPen(measure.pen(item.colour));
        painter.drawLine(QLineF(item.x, item.y, item.x + item.w, item.y + item.h));
        break;
    }
    case CanvasItem::Kind::Text: {
        if (item.text.empty())
            break;
        if (!textPictures && !item.steady) {
            const QTextLayout& layout = measure.layout(item);
            painter.setPen(measure.pen(item.colour));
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
        if (ratio == 1) { // canvas pixels are device pixels
            painter.drawImage(at, text.image);
        } else {
            const QTransform world = painter.worldTransform();
            painter.setWorldTransform(QTransform());
            painter.drawImage(at, text.image);
            painter.setWorldTransform(world);
        }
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
    // Rect by rect: a copy under a clip of many rects takes the painter's slow way, so each
    // copy is clipped to the very pixels it covers, which leaves the painter a single rect.
    QPainter out(this);
    const QImage& painted = painter.image();
    const qreal ratio = painted.devicePixelRatio();
    // Every pixel of the picture is opaque when its background is (each area is painted over its
    // fill), so the same pixels read as colours without alpha are the same picture, and one that
    // has no alpha to blend is copied line by line instead of blended pixel by pixel.
    QImage opaque;
    if (painter.opaque()) {
        opaque = QImage(painted.constBits(), painted.width(), painted.height(), painted.bytesPerLine(),
                        QImage::Format_RGB32);
        opaque.setDevicePixelRatio(ratio);
    }
    const QImage& picture = opaque.isNull() ? painted : opaque;
    const bool manyRects = event->region().rectCount() > 1;
    for (const QRect& rect : event->region()) {
        const QRect source = QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio)
                                 .toAlignedRect()
                                 .intersected(picture.rect());
        const QRectF target(source.x() / ratio, source.y() / ratio, source.width() / ratio, source.height() / ratio);
        if (manyRects)
            out.setClipRect(target);
        out.drawImage(target.topLeft(), picture, source);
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
