#pragma once

#include <QPainter>
#include <QSize>

// The maker's badge on the key panel: a dark enamelled plate with the
// machine's name and a band of stripes.
constexpr QSize logoSize{156, 64};

void drawLogo(QPainter &painter);
