#pragma once

#include <QByteArray>

// Whether the window system that Qt will pick can be reached, told from the environment
// before the application object exists: Qt itself, finding no display, aborts with advice to
// reinstall the program. Used by taviksim and tapeunit at start.
class DisplayCheck {
public:
    // What decides it: the platform asked for (QT_QPA_PLATFORM, or a -platform argument,
    // which wins) and the display servers' addresses.
    struct Environment {
        QByteArray platform;
        QByteArray display;        // DISPLAY, for X11
        QByteArray waylandDisplay; // WAYLAND_DISPLAY
    };

    // The environment of this process.
    static Environment forThisProcess(int argc, char* argv[]);

    // False only when every platform asked for needs a display server whose address is not
    // set. Platforms that draw without one (offscreen, minimal, the framebuffer and VNC ones)
    // and platforms this check does not know pass. Off Linux and the other X11 and Wayland
    // systems it always passes.
    static bool reachable(const Environment& environment);
};
