#pragma once

#include <QColor>
#include <QPainter>

// Round indicator lamps seen through a glass lens in a dark socket.
struct LampLook {
    QColor core;   // centre of the lens
    QColor body;   // most of the lens
    QColor rim;    // edge of the lens
    bool lit;      // a lit lamp glows past its lens and shows a bright filament spot
    double lensRadius;
    QColor socket; // ring around the lens
};

void drawLamp(QPainter &painter, const QPointF &centre, const LampLook &look);

LampLook redLampOn();
LampLook redLampOff();
LampLook yellowLampOn();
LampLook tinyBlueOn();
LampLook tinyBlueOff();
