#include "window_geometry.h"

#include <QSysInfo>

#if defined(Q_OS_UNIX)
#include <sys/utsname.h>
#endif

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
    // The hardware name as the kernel reports it: 32-bit ARM boards say "armv7l" and the like,
    // while 64-bit ARM boards say "aarch64" and so take the desktop place, as the simulator does.
    QString machine;
#if defined(Q_OS_UNIX)
    utsname names{};
    if (uname(&names) == 0)
        machine = QString::fromLocal8Bit(names.machine);
#endif
    if (machine.isEmpty())
        machine = QSysInfo::currentCpuArchitecture();
    return window_geometry(QSysInfo::kernelType(), machine);
}

}  // namespace tapeunit
