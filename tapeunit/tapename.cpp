/*
 * Keeps a column of 30 text items on the canvas, each holding at most one character and having its
 * centre stored in places_. Writing a name leaves the centres alone, while moving or clearing
 * changes them. All three end in place(), which turns a stored centre into the item's position.
 */
#include "tapename.h"

#include "colours.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

namespace tapeunit {

tapename::tapename(QGraphicsScene& canvas, int x, int y) : x_(x), y_(y)
{
    QFont font("Courier", 24);
    font.setItalic(true);
    for (int i = 0; i < letter_count; ++i) {
        letters_[i] = canvas.addSimpleText(QString(), font);
        letters_[i]->setBrush(colours::tomato);
        // Scene items default to z 0, so the letters are painted above those.
        letters_[i]->setZValue(1);
    }
    clear_name();
}

void tapename::set_name(const QString& text)
{
    const QString name = text.left(letter_count);
    for (int i = 0; i < name.size(); ++i) {
        QChar c = name[i];
        if (c == u'_' || c == u'-')
            c = u'|';
        letters_[i]->setText(QString(c));
        // The new character can have a different box, so it is centred again after setText.
        place(i);
    }
}

void tapename::clear_name()
{
    for (int i = 0; i < letter_count; ++i) {
        letters_[i]->setText(QString());
        places_[i] = QPointF(x_, y_ + letter_pitch * i);
        place(i);
    }
}

void tapename::move(int yval)
{
    for (int i = 0; i < letter_count; ++i) {
        places_[i].ry() -= yval;
        place(i);
    }
}

QString tapename::text() const
{
    QString shown;
    for (const QGraphicsSimpleTextItem* letter : letters_)
        shown += letter->text();
    return shown;
}

QString tapename::letter(int i) const
{
    return letters_[i]->text();
}

// A letter is centred on its place.
void tapename::place(int i)
{
    const QRectF box = letters_[i]->boundingRect();
    letters_[i]->setPos(places_[i] - box.center());
}

}  // namespace tapeunit
