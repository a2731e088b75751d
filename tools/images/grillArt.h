#pragma once

#include <QPainter>
#include <QSize>

// The loudspeaker grill on the key panel: a perforated plate set into the panel.
constexpr QSize grillSize{112, 52};

void drawGrill(QPainter &painter);
