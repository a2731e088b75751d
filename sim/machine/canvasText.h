#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QGraphicsScene;
class QGraphicsSimpleTextItem;
class WrappedText;
class QGraphicsItem;

// Canvas texts are placed by an anchor point, as the panel layouts give them.
enum class TextAnchor { TopLeft, Centre, TopCentre, BottomCentre };

// Moves the item so that its anchor point lies at `at`; call again after the text changes.
void anchorText(QGraphicsItem* item, TextAnchor anchor, QPointF at);

// A one-line text item in its font, laid out once: Qt's own constructors lay the text out in
// the application font first and again when the font is set, which doubles the start-up's
// text work and loads a font face the panels never show.
QGraphicsSimpleTextItem* newSimpleText(const QString& text, const QFont& font, QGraphicsItem* parent = nullptr);

// A one-line text item placed by its anchor.
QGraphicsSimpleTextItem* addAnchoredText(QGraphicsScene* scene, const QString& text, const QFont& font,
                                         const QColor& colour, TextAnchor anchor, QPointF at);

// A text that wraps at `width` pixels, each line centred, placed by its anchor.
WrappedText* addWrappedText(QGraphicsScene* scene, const QString& text, const QFont& font,
                                  const QColor& colour, int width, TextAnchor anchor, QPointF at);

// Replaces a wrapped text's contents and keeps its anchor.
void setWrappedText(WrappedText* item, const QString& text, TextAnchor anchor, QPointF at);
