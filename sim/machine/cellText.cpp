/*
 * Paints a text item from a stored image, remade when anything it depends on has changed. The
 * image is composed from shared digit pictures if possible, or else by painting the item itself
 * into a picture, and is then drawn in device pixels.
 */
#include "machine/cellText.h"

#include "machine/devicePicture.h"
#include "machine/digitPictures.h"

#include <QPaintDevice>
#include <QStyleOptionGraphicsItem>

CellText::CellText(const QString& text, const QFont& font, DigitPictures* digits_) : digits(digits_)
{
    setFont(font); // before the text, which is laid out in the font it is given
    setText(text);
}

// The ratio starts at 0, which no device reports, so the first paint makes a picture.
bool CellText::pictureFits(const QTransform& world, QPainter::RenderHints hints, qreal ratio) const
{
    return madeRatio == ratio && madeHints == hints && madeFor == world && madeText == text() && madeBrush == brush()
           && madeFont == font();
}

void CellText::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (paintingPicture || option->state.testFlag(QStyle::State_Selected)) { // selected: never on the map
        QGraphicsSimpleTextItem::paint(painter, option, widget);
        return;
    }
    const QTransform world = painter->worldTransform();
    const QPainter::RenderHints hints = painter->renderHints();
    const qreal ratio = painter->device()->devicePixelRatio();
    if (!pictureFits(world, hints, ratio)) {
        madeText = text();
        madeBrush = brush();
        madeFont = font();
        madeFor = world;
        madeHints = hints;
        madeRatio = ratio;
        deviceRect = DevicePicture::deviceRectOf(*this, world);
        std::optional<QImage> composed;
        // Composing is tried at a ratio of exactly 1; an empty result falls through to the full
        // painting.
        if (digits && ratio == 1.0)
            composed = digits->word(madeText, madeFont, madeBrush, world, hints, deviceRect);
        if (composed)
            picture = std::move(*composed);
        else {
            // Painting the item into its picture comes back to paint(); the flag sends that inner
            // call to the plain branch instead of recursing.
            paintingPicture = true;
            picture = DevicePicture::paint(*this, world, hints, ratio, *option).image;
            paintingPicture = false;
        }
    }
    if (picture.isNull())
        return;
    // `deviceRect` is already in device pixels, so the world transform must be off for the draw,
    // then put back for the painter's next user.
    painter->setWorldTransform(QTransform());
    painter->drawImage(deviceRect.topLeft(), picture);
    painter->setWorldTransform(world);
}
