#pragma once

#include <QRect>
#include <QString>

namespace tapeunit {

// The reader window's size and place on the screen for an operating system (kernel type such as
// "linux" or "darwin") and a machine type (such as "x86_64", "armv7l" or "aarch64").
QRect window_geometry(const QString& os, const QString& machine);

// The same for the machine the program runs on.
QRect window_geometry_here();

}  // namespace tapeunit
