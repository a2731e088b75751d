#pragma once

#include <QColor>
#include <QPainter>
#include <QSize>
#include <QString>

// The tape reader's illuminated push buttons: a square lens cap with an
// engraved legend in a black bezel. Dark, the cap is a smoky tint of its
// colour; lit, the lamp behind it makes it glow.
constexpr QSize readerButtonSize{42, 38};

enum class ButtonLamp { Off, On };

void drawReaderButton(QPainter &painter, const QString &legend, const QColor &lensColour, ButtonLamp lamp);

// Cap colours: pty amber (with red for its fault state), load white,
// alloc blue, run green.
QColor ptyLens();
QColor faultLens();
QColor loadLens();
QColor allocLens();
QColor runLens();
