#pragma once

#include <QColor>

// Background colours of the canvases the images are placed on. Antialiased
// edges are blended against these before the image is reduced to a GIF with
// a transparent colour, so the soft edges match the canvas they land on.
namespace panel_colours {

inline const QColor lampPanel{0, 0, 0};         // lamp panel and tape deck: "Black"
inline const QColor keyPanel{212, 212, 212};    // key panel, keypad panel, reader panel: "grey83"

}  // namespace panel_colours
