#pragma once

#include <thread>

// Reads the system's font configuration on a second thread while the window system connects.
// The first text the panels lay out would otherwise wait for it: fontconfig parses its
// configuration files and font caches, the largest single piece of work before the main
// window appears. Construct it before the application object and call finish() before any
// font is used, so that fontconfig is never entered from two threads at once.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits for the configuration to be read; later calls return at once.
    void finish();

private:
    std::thread worker;
};
