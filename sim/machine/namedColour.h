#pragma once

#include <QColor>
#include <QString>

// Colour by name: Qt's own names, plus the X11 names the panels use that Qt lacks
// ("grey83", "grey10", "darkorange1" ...). An unknown name gives an invalid colour.
QColor namedColour(const QString& name);
