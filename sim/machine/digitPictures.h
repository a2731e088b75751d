#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QGraphicsSimpleTextItem;
struct DevicePicture;

// Pictures of a memory cell's four hex digits. A cell's text is drawn from a picture of it, as
// Qt's device cache does, and every new word used to be laid out and drawn afresh -- about ten
// times the cost of the rest of a RUN tick's work on the cell. Here a word's picture is put
// together from pictures of each digit in each of the four places, made once for a font, colour
// and offset within a pixel.
//
// That gives exactly the picture Qt would make only where the digits' pixels stay apart and
// each digit lies where it lies in any word. Both are checked: a word whose digits' pixels meet
// is made afresh, and before a style's digit pictures are used, words that hold every digit in
// every place are put together and made afresh: one that disagrees by a pixel and the style is
// never put together at all, and a digit in a place that no such word could check is never
// put together either.
class DigitPictures {
public:
    DigitPictures();
    ~DigitPictures();
    DigitPictures(const DigitPictures&) = delete;
    DigitPictures& operator=(const DigitPictures&) = delete;

    // The picture of a word of four upper-case hex digits, drawn in this font and brush by a text
    // item at `world` (a move only) with these render hints, as DevicePicture makes it for the
    // item's device rect; none where it cannot be put together exactly.
    std::optional<QImage> word(const QString& text, const QFont& font, const QBrush& brush, const QTransform& world,
                               QPainter::RenderHints hints, const QRect& deviceRect);

    static constexpr int places = 4;

private:
    struct Digit {
        QImage ink; // the digit's pixels that are not clear
        QPoint at;  // where they lie, from the item's origin on the device rounded down
    };
    struct Style {
        QFont font;
        QRgb colour;
        QPointF fraction; // the item's origin on the device, within its pixel
        QPainter::RenderHints hints;
        bool trusted = false;
        std::array<Digit, 16 * places> digits;
        std::array<bool, 16 * places> checked{}; // put together in a word that agreed to the pixel
    };

    Style* styleFor(const QFont& font, QRgb colour, QPointF fraction, QPainter::RenderHints hints);
    void make(Style& style);
    std::optional<QImage> compose(const Style& style, const QString& text, const QRect& deviceRect, QPoint origin,
                                  bool checkedOnly) const;
    // The text drawn as a cell draws it, in the style, on a scratch item.
    DevicePicture afresh(const Style& style, const QString& text);

    std::vector<std::unique_ptr<Style>> styles;
    std::unique_ptr<QGraphicsSimpleTextItem> scratch; // draws the digits and the check words
    static constexpr std::size_t keptStyles = 8;
};
