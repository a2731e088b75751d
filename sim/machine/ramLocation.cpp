#include "machine/ramLocation.h"

#include "machine/cellText.h"
#include "machine/namedColour.h"
#include "machine/rasterTarget.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <array>
#include <optional>

namespace {

// The PC underline moves at every tick of a run, and stroking its outline with the pen was the
// dearest part of redrawing a cell. On an unscaled canvas a solid one-pixel pen around a rect of
// whole pixels covers exactly the pixels on the rect's edges, right and bottom edges included,
// and four filled strips set down the same pixels for a fraction of the cost.
class Underline final : public QGraphicsRectItem {
public:
    using QGraphicsRectItem::QGraphicsRectItem;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        const QRectF box = rect();
        const std::optional<QPoint> origin = RasterTarget::wholePixelOrigin(painter);
        const QPen outline = pen();
        if (box != box.toRect() || !origin || outline.style() != Qt::SolidLine || outline.widthF() != 1.0 || outline.isCosmetic()
            || brush().style() != Qt::NoBrush || painter->renderHints().testFlag(QPainter::Antialiasing)
            || option->state.testFlag(QStyle::State_Selected)) {
            QGraphicsRectItem::paint(painter, option, widget);
            return;
        }
        const QRect r = box.toRect();
        const std::array<QRect, 4> strips{QRect(r.left(), r.top(), r.width() + 1, 1),
                                          QRect(r.left(), r.top() + r.height(), r.width() + 1, 1),
                                          QRect(r.left(), r.top() + 1, 1, r.height() - 1),
                                          QRect(r.left() + r.width(), r.top() + 1, 1, r.height() - 1)};
        std::optional<RasterTarget> target;
        if (outline.color().alpha() == 255 && outline.brush().style() == Qt::SolidPattern)
            target = RasterTarget::of(painter);
        for (const QRect& strip : strips) {
            if (target)
                target->fill(strip.translated(*origin), outline.color().rgb());
            else
                painter->fillRect(strip, outline.brush());
        }
    }
};

} // namespace

ramLocation::ramLocation(int x_, int y_, const QString& data_, QGraphicsScene* canvas_, const PanelImages&,
                         const PanelStyle& style, DigitPictures* digits)
    : x(x_), y(y_), data(data_), canvas(canvas_)
{
    text = new CellText(data, courier(10 + style.fs), digits);
    canvas->addItem(text); // the canvas owns it
    text->setPos(x, y);
    text->setVisible(false);
    setTextColour(QStringLiteral("limegreen"));
    underline = new Underline(x - 2, y - 1, 34, 14);
    underline->setPen(QPen(namedColour(QStringLiteral("limegreen"))));
    canvas->addItem(underline); // the canvas owns it
    underline->setVisible(false);
}

void ramLocation::set_data(const QString& newData)
{
    if (data != newData) {
        data = newData;
        text->setText(data);
    }
    if (!text->isVisible())
        text->setVisible(true);
}

void ramLocation::clr_data()
{
    if (text->isVisible())
        text->setVisible(false);
    if (data != QLatin1String("0000")) {
        data = QStringLiteral("0000");
        text->setText(data);
    }
}

void ramLocation::set_underline() { underline->setVisible(true); }

void ramLocation::clear_underline() { underline->setVisible(false); }

void ramLocation::setTextColour(const QString& name)
{
    if (name == colourName)
        return;
    colourName = name;
    text->setBrush(namedColour(name));
}

bool ramLocation::textShown() const { return text->isVisible(); }

bool ramLocation::underlineShown() const { return underline->isVisible(); }

QString ramLocation::textColour() const { return colourName; }
