#include "machine/ramLocation.h"

#include "machine/canvasText.h"
#include "machine/namedColour.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>

ramLocation::ramLocation(int x_, int y_, const QString& data_, QGraphicsScene* canvas_, const PanelImages&,
                         const PanelStyle& style)
    : x(x_), y(y_), data(data_), canvas(canvas_)
{
    text = newSimpleText(data, courier(10 + style.fs));
    canvas->addItem(text);
    text->setPos(x, y);
    text->setCacheMode(QGraphicsItem::DeviceCoordinateCache); // see canvasText
    text->setVisible(false);
    setTextColour(QStringLiteral("limegreen"));
    underline = canvas->addRect(x - 2, y - 1, 34, 14, QPen(namedColour(QStringLiteral("limegreen"))));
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
