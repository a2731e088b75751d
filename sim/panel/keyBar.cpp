/*
 * Builds a row of one-way keys, under a captioned line if it has a label, and converts between
 * their positions and an integer. Both conversions take the leftmost key as the top bit, so a
 * value that fits the row reads back as it was set.
 */
#include "panel/keyBar.h"

#include "machine/canvasText.h"

#include <QGraphicsScene>
#include <QPen>

keyBar::keyBar(int x_, int y_, int gap_, int switches_, int color_, const QString& label_, QGraphicsScene* canvas_,
               const PanelImages& images, const PanelStyle& style, const ActionTable& actions)
    : x(x_), y(y_), gap(gap_), switches(switches_), color(color_), label(label_), canvas(canvas_),
      labelLength(8 * static_cast<int>(label_.size())),
      lineLength((switches_ - 1) * gap_ + KeyImageWidth - labelLength), font(courier(8 + style.fs))
{
    bank.reserve(switches);
    for (int i = 0; i < switches; ++i)
        bank.push_back(std::make_unique<key>(x + i * gap, y + 5, color, 1, 0, QString::number(i), QString(), gap,
                                             QStringLiteral("stub"), QStringLiteral("stub"), canvas, images, style,
                                             actions));
    if (!label.isEmpty()) {
        const QPen pen(Qt::black);
        // The caption is reckoned at 8 pixels a character, 56 for ADDRESS; the rest of the row's
        // width is halved into the lines on either side.
        const qreal half = lineLength / 2.0;
        canvas->addLine(x, y, x + half, y, pen);
        addAnchoredText(canvas, label, font, Qt::black, TextAnchor::Centre, QPointF(x + switches * gap / 2.0 - 2, y - 2));
        canvas->addLine(x + half + labelLength, y, x + (switches - 1) * gap + KeyImageWidth, y, pen);
    }
}

void keyBar::set_keys(int value)
{
    // In a row of four, 5 is 0101 and puts keys 1 and 3 down; bits above the row's width are
    // dropped. The keys move through their switch methods, so their actions can fire as on a
    // press.
    for (int i = 0; i < switches; ++i) {
        if ((value >> (switches - 1 - i)) & 1)
            bank[i]->switch_down();
        else
            bank[i]->switch_off();
    }
}

int keyBar::get_keys() const
{
    int value = 0;
    for (const auto& k : bank)
        value = (value << 1) | (k->state == key::down ? 1 : 0);
    return value;
}
