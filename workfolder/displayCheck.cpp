/*
 * Collects the platform request and display addresses, then decides from those strings alone. No
 * connection is tried, so an address that is set counts as reachable.
 */
#include "displayCheck.h"

#include <QList>
#include <QtGlobal>

#include <cstring>

DisplayCheck::Environment DisplayCheck::forThisProcess(int argc, char* argv[])
{
    Environment environment{qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
    // Stops one short of the end because the option needs a value after it; if it is repeated, the
    // last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            environment.platform = argv[i + 1];
    return environment;
}

bool DisplayCheck::reachable(const Environment& environment)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    const bool x11 = !environment.display.isEmpty();
    const bool wayland = !environment.waylandDisplay.isEmpty();
    if (environment.platform.trimmed().isEmpty())
        return x11 || wayland; // the build's own choice, X11 or Wayland
    // A list such as "wayland;xcb" is tried in turn; options follow a colon ("xcb:...").
    for (const QByteArray& entry : environment.platform.split(';')) {
        // One usable entry is enough: "xcb;offscreen" passes without DISPLAY, while "xcb:..."
        // alone does not.
        const QByteArray name = entry.split(':').first().trimmed();
        if (name == "xcb") {
            if (x11)
                return true;
        } else if (name.startsWith("wayland")) {
            if (wayland)
                return true;
        } else if (!name.isEmpty()) {
            return true;
        }
    }
    return false;
#else
    (void)environment;
    return true;
#endif
}
