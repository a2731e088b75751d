#pragma once

#include <QColor>

namespace tapeunit::colours {

// The window's named colours, with the values those names stand for in the X11 colour list.
inline const QColor grey10{26, 26, 26};
inline const QColor grey20{51, 51, 51};
inline const QColor grey65{166, 166, 166};
inline const QColor grey83{212, 212, 212};
inline const QColor khaki{240, 230, 140};
inline const QColor tomato{255, 99, 71};
inline const QColor white{255, 255, 255};
inline const QColor black{0, 0, 0};

}  // namespace tapeunit::colours
