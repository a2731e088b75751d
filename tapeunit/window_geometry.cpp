#include "window_geometry.h"

#include <QSysInfo>

namespace tapeunit {

QRect window_geometry(const QString& os, const QString& machine)
{
    // Linux desktops other than ARM boards get a taller window further right.
    if (os == QLatin1String("linux") && !machine.startsWith(QLatin1String("arm")))
        return {1286, 30, 90, 640};
    return {1256, 30, 90, 624};
}

QRect window_geometry_here()
{
    return window_geometry(QSysInfo::kernelType(), QSysInfo::currentCpuArchitecture());
}

}  // namespace tapeunit
