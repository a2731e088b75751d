#pragma once

#include <QPainter>

// Desktop menu icons, drawn on a 128 x 128 canvas (scale the painter for other sizes)
// from the same parts as the panel pictures.
constexpr int iconCanvas = 128;

// The simulator: a front panel with a row of lamps over a row of keys.
void drawSimulatorIcon(QPainter &painter);

// The tape reader: a punched paper tape running past a lit run button.
void drawTapeReaderIcon(QPainter &painter);
