/*
 * Builds the picture of a four-digit word by copying ready-made digit pictures into one image. A
 * request passes through word, which finds or makes the style for its font, colour, hints and
 * offset within a pixel, and then compose, which sets the digits down. Making a style draws each
 * digit in each place and then compares composed words with words drawn whole, so compose serves
 * both the check and the real request. Wherever exactness is not proved the answer is empty, and
 * the caller has to draw the word itself.
 */
#include "machine/digitPictures.h"

#include "machine/devicePicture.h"

#include <QGraphicsSimpleTextItem>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

const char hexDigits[] = "0123456789ABCDEF";

// Takes upper case only: a lower-case digit has another shape, and no picture is made for it.
std::optional<int> digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return std::nullopt;
}

} // namespace

DigitPictures::DigitPictures() : scratch(std::make_unique<QGraphicsSimpleTextItem>()) {}

DigitPictures::~DigitPictures() = default;

std::optional<QImage> DigitPictures::word(const QString& text, const QFont& font, const QBrush& brush,
                                          const QTransform& world, QPainter::RenderHints hints,
                                          const QRect& deviceRect)
{
    // A scaled or rotated world would need digit pictures of another shape, so only a plain move
    // is accepted.
    if (text.size() != places || brush.style() != Qt::SolidPattern || world.type() > QTransform::TxTranslate)
        return std::nullopt;
    for (const QChar c : text)
        if (!digitValue(c))
            return std::nullopt;
    // Splits the position into a whole pixel and a fraction from 0 up to 1. Floor keeps this true
    // left of zero: -0.25 gives pixel -1 and fraction 0.75. Cells at 10.25 and 37.25 can thus
    // share a style.
    const QPoint origin(static_cast<int>(std::floor(world.dx())), static_cast<int>(std::floor(world.dy())));
    Style* style = styleFor(font, brush.color().rgba(), QPointF(world.dx() - origin.x(), world.dy() - origin.y()), hints);
    if (!style->trusted)
        return std::nullopt;
    return compose(*style, text, deviceRect, origin, true);
}

DigitPictures::Style* DigitPictures::styleFor(const QFont& font, QRgb colour, QPointF fraction,
                                              QPainter::RenderHints hints)
{
    // The fraction must match too, since the same glyph can be smoothed differently at another
    // offset within a pixel.
    for (const auto& style : styles)
        if (style->colour == colour && style->fraction == fraction && style->hints == hints && style->font == font)
            return style.get();
    // Frees every kept style, so a pointer from an earlier call must not be used after the next
    // one.
    if (styles.size() >= keptStyles) // a cell shows three colours: anything more is rare
        styles.clear();
    auto style = std::make_unique<Style>();
    style->font = font;
    style->colour = colour;
    style->fraction = fraction;
    style->hints = hints;
    make(*style);
    // Kept even when untrusted, so that a style that failed its check is not made and checked
    // again for each word.
    styles.push_back(std::move(style));
    return styles.back().get();
}

DevicePicture DigitPictures::afresh(const Style& style, const QString& text)
{
    scratch->setFont(style.font);
    scratch->setBrush(QColor::fromRgba(style.colour));
    scratch->setText(text);
    const QStyleOptionGraphicsItem option;
    // Drawn at the fraction alone, with the whole-pixel part left out; compose adds that as its
    // origin.
    return DevicePicture::paint(*scratch, QTransform::fromTranslate(style.fraction.x(), style.fraction.y()),
                                style.hints, 1.0, option);
}

void DigitPictures::make(Style& style)
{
    for (int place = 0; place < places; ++place)
        for (int value = 0; value < 16; ++value) {
            // Spaces hold the other places. Whether the digit lies in the same spot beside other
            // digits is settled by the check below.
            QString text(places, QLatin1Char(' '));
            text[place] = QLatin1Char(hexDigits[value]);
            const DevicePicture picture = afresh(style, text);
            const QRect ink = inkOf(picture.image);
            // Place and value share one index: A in place 2 is at 2 * 16 + 10 = 42.
            Digit& digit = style.digits[static_cast<std::size_t>(place * 16 + value)];
            if (ink.isEmpty()) { // nothing to put together from: the style is never trusted
                style.trusted = false;
                return;
            }
            digit.ink = picture.image.copy(ink);
            // From picture pixels to pixels counted from the item's origin, so that it no longer
            // depends on this picture's size.
            digit.at = picture.deviceRect.topLeft() + ink.topLeft();
        }
    // Each digit in each place is checked in a word put together and made afresh, beside
    // different digits, until every one has been; a word whose digits' pixels meet cannot be
    // put together, and another is tried.
    style.trusted = true;
    // An odd step makes the four digits of a word differ, and each step brings every digit to
    // every place once over its sixteen words. Step 3 from 14 gives E147. Later steps give a digit
    // other neighbours if its earlier words could not be composed.
    for (const int step : {1, 3, 5, 7, 9, 11, 13, 15}) {
        for (int first = 0; first < 16; ++first) {
            QString text;
            for (int place = 0; place < places; ++place)
                text += QLatin1Char(hexDigits[(first + place * step) % 16]);
            const DevicePicture made = afresh(style, text);
            // The checked marks are still being set here, so they cannot be asked for yet.
            const std::optional<QImage> composed = compose(style, text, made.deviceRect, QPoint(), false);
            if (!composed)
                continue;
            if (*composed != made.image) {
                style.trusted = false;
                return;
            }
            for (int place = 0; place < places; ++place)
                style.checked[static_cast<std::size_t>(place * 16 + *digitValue(text[place]))] = true;
        }
    }
}

std::optional<QImage> DigitPictures::compose(const Style& style, const QString& text, const QRect& deviceRect,
                                             QPoint origin, bool checkedOnly) const
{
    QImage picture(deviceRect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (int place = 0; place < places; ++place) {
        const std::size_t index = static_cast<std::size_t>(place * 16 + *digitValue(text[place]));
        // No agreeing word has held this digit in this place, so nothing shows that its picture
        // lies right.
        if (checkedOnly && !style.checked[index])
            return std::nullopt;
        const Digit& digit = style.digits[index];
        // With the origin at (100, 50), a digit at (8, 3) and a device rect from (99, 49), the ink
        // goes to (9, 4) in the picture.
        const QRect area(origin + digit.at - deviceRect.topLeft(), digit.ink.size());
        if (!picture.rect().contains(area))
            return std::nullopt;
        // Neighbouring digits' boxes may meet, their pixels must not: where two cover one pixel
        // the text blends them, which only drawing it does.
        for (int y = 0; y < area.height(); ++y) {
            auto* to = reinterpret_cast<QRgb*>(picture.scanLine(area.top() + y)) + area.left();
            const auto* from = reinterpret_cast<const QRgb*>(digit.ink.constScanLine(y));
            for (int x = 0; x < area.width(); ++x) {
                if (qAlpha(from[x]) == 0)
                    continue;
                if (qAlpha(to[x]) != 0)
                    return std::nullopt;
                // A plain copy is enough even for half-transparent edge pixels, because the pixel
                // beneath is still clear.
                to[x] = from[x];
            }
        }
    }
    return picture;
}
