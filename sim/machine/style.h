#pragma once

#include <QFont>

// Font steps chosen by the platform: fs for panel texts, fo for editor and console texts.
struct PanelStyle {
    int fs = 0;
    int fo = -2;
};

// Every text of the simulator is a fixed-pitch Courier; a step may push a small base size
// below one point, which Qt refuses, so the size is clamped.
QFont courier(int points);
