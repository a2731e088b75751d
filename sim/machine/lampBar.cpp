#include "machine/lampBar.h"

#include "machine/canvasText.h"
#include "machine/clipFrame.h"
#include "machine/fixedLine.h"
#include "machine/itemBatch.h"
#include "machine/namedColour.h"

#include <QGraphicsLineItem>
#include <QFontMetricsF>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>

#include <bit>

lampBar::lampBar(int x_, int y_, int gap_, int bits_, const QString& label_, bool markers_, int color_,
                 QGraphicsScene* canvas_, const PanelImages& images, const PanelStyle& style)
    : x(x_), y(y_), gap(gap_), bits(bits_), label(label_), markers(markers_), color(color_), canvas(canvas_)
{
    const QFont font = courier(8 + style.fs);
    group = addClipFrame(canvas);
    const auto own = [this](auto* item) {
        item->setParentItem(group); // the frame stands at (0, 0): positions stay canvas pixels
        return item;
    };
    const QPen linePen(namedColour(QStringLiteral("grey40")));
    const QColor textColour = namedColour(QStringLiteral("grey70"));

    std::vector<QGraphicsItem*> marks; // every item drawn beneath the break lamp
    const auto mark = [&marks](auto* item) {
        marks.push_back(item);
        return item;
    };

    bank.reserve(bits);
    for (int i = 0; i < bits; ++i) {
        bank.emplace_back(x + i * gap + gap / 2 - 4, y + 5, 0, color, canvas, images);
        mark(own(bank.back().image));
    }
    if (markers) {
        for (int k = 0; k <= bits / 4; ++k) {
            const int at = x + k * 4 * gap;
            nibbles.push_back(mark(own(addFixedLine(canvas, QLineF(at, y + 15, at, y + 25), linePen))));
        }
        for (int k = 0; k <= bits / 8; ++k) {
            const int at = x + k * 8 * gap;
            bytes.push_back(mark(own(addFixedLine(canvas, QLineF(at, y + 10, at, y + 25), linePen))));
        }
    }

    if (!label.isEmpty()) {
        const int labelLength = 8 * static_cast<int>(label.size());
        const int lineLength = bits * gap - labelLength;
        mark(own(addFixedLine(canvas, QLineF(x + 5, y, x + lineLength / 2, y), linePen)));
        mark(own(addAnchoredText(canvas, label, font, textColour, TextAnchor::Centre,
                                 QPointF(x + bits * gap / 2.0, y - 2))));
        mark(own(addFixedLine(canvas, QLineF(x + bits * gap - 5, y, x + lineLength / 2 + labelLength, y), linePen)));
        for (int b = 0; b < bits / 8; ++b)
            for (int j = 0; j < 8; ++j)
                numbers.push_back(mark(own(addAnchoredText(canvas, QString::number(j), font, linePen.color(),
                                                           TextAnchor::Centre,
                                                           QPointF(x + b * 8 * gap + j * gap + gap / 2, y + 18)))));
    }

    // The register bars change at every tick; the break lamp rows, lamps only, at a break.
    if (markers) {
        painter = new ItemBatch(group, std::move(marks)); // owned by the frame
        for (lamp& l : bank)
            l.paintedBy = painter;
    }

    const QPixmap& breakImage = images.lampOn[1];
    breaklamp = own(canvas->addPixmap(breakImage));
    breaklamp->setPos(x + 8 - breakImage.width() / 2.0, y + 20 - breakImage.height() / 2.0);
    breaklamp->setVisible(false);

    nonbin = own(addAnchoredText(canvas, readout(), font, textColour,
                                 TextAnchor::Centre, QPointF(x + 10 * gap, y + 20)));
    nonbin->setVisible(false);

    // The frame covers everything drawn, and the widest read-out the bar can show.
    const QFontMetricsF metrics(font);
    const QSizeF widest(metrics.horizontalAdvance(QStringLiteral("Hex:FFFF  Dec:-32768")) + 4, metrics.height() + 4);
    const QRectF readoutArea(QPointF(x + 10 * gap - widest.width() / 2, y + 20 - widest.height() / 2), widest);
    fitClipFrame(group, readoutArea);
}

bool lampBar::set_bits(int value)
{
    if (value < 0)
        value += 65536;
    if (value < 0) // below the documented range: keep the low sixteen bits
        value = ((value % 65536) + 65536) % 65536;

    // The binary form is cut to the bar's width from the right: the most significant
    // digits stay, as on a bar that is too short to show the whole number.
    const int length = std::bit_width(static_cast<unsigned>(value));
    const int shown = length > bits ? value >> (length - bits) : value;
    {
        const ItemBatch::ChangeGroup lamps(painter);
        for (int i = 0; i < bits; ++i) {
            if ((shown >> (bits - 1 - i)) & 1)
                bank[i].switch_on();
            else
                bank[i].switch_off();
        }
    }

    const int v = get_bits();
    updateReadout(v);
    if (v == breakvalue) {
        breaklamp->setVisible(true);
        return false;
    }
    return true;
}

int lampBar::get_bits() const
{
    int value = 0;
    for (const lamp& l : bank)
        value = (value << 1) | l.state;
    return value;
}

void lampBar::updateReadout(int value)
{
    if (value == readoutValue)
        return;
    readoutValue = value;
    // Making and laying out the text costs far more than the rest of an instruction, so a
    // hidden read-out is made only when it is shown.
    if (nonbin->isVisible())
        placeReadout();
}

void lampBar::placeReadout()
{
    // The read-out's old place is asked for here rather than left to Qt. Qt finds it from where
    // it last saw the item, but the batch's lamps (which Qt no longer tracks) reach the canvas
    // first, and a redraw of them in between notes the read-out's new place as its last one:
    // the left end of a longer read-out stayed on the panel.
    if (nonbin->isVisible() && nonbin->scene())
        nonbin->scene()->update(nonbin->sceneBoundingRect().adjusted(-1, -1, 1, 1));
    nonbin->setText(readout());
    anchorText(nonbin, TextAnchor::Centre, QPointF(x + 10 * gap, y + 20));
}

void lampBar::set_break(int value) { breakvalue = value; }

void lampBar::clear_break()
{
    breakvalue = noBreak;
    breaklamp->setVisible(false);
}

void lampBar::clear_break_lamp() { breaklamp->setVisible(false); }

void lampBar::show_break_lamp(bool lit)
{
    if (breaklamp->isVisible() != lit)
        breaklamp->setVisible(lit);
}

void lampBar::switch_on(int index) { bank.at(index).switch_on(); }

void lampBar::switch_off(int index) { bank.at(index).switch_off(); }

void lampBar::dechex_on() { show_readout(true); }

void lampBar::dechex_off() { show_readout(false); }

// The Hex/Dec read-out takes the place of the bit numbers and nibble ticks; byte ticks stay.
void lampBar::show_readout(bool readout)
{
    for (auto* n : numbers)
        n->setVisible(!readout);
    for (auto* n : nibbles)
        n->setVisible(!readout);
    if (painter)
        painter->membersChanged();
    if (readout)
        placeReadout();
    nonbin->setVisible(readout);
}

QGraphicsItem* lampBar::item() const { return group; }

void lampBar::setZValue(qreal z) { group->setZValue(z); }

QString lampBar::readout() const
{
    if (readoutValue < 0)
        return QStringLiteral("Hex:0000  Dec:0"); // as drawn before the bar has held a value
    const int v = readoutValue;
    return QStringLiteral("Hex:%1  Dec:%2").arg(QString::number(v, 16).toUpper()).arg(v >= 32768 ? v - 65536 : v);
}

bool lampBar::breakLampShown() const { return breaklamp->isVisible(); }

bool lampBar::readoutShown() const { return nonbin->isVisible(); }
