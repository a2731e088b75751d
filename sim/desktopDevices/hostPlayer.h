#pragma once

#include "devices/toneGenerator.h"

#include <string>
#include <vector>

// The host's own sound: the player program on a detached thread that waits for it, or the
// Windows beep on one. Nothing waits for these threads.
class HostPlayer : public SoundOutput {
public:
    void play(const std::vector<std::string>& arguments) override;
    void beep(int frequency, int milliseconds) override;

    // Runs the player and returns when it ends; false when it could not be started.
    static bool play_wave(const std::vector<std::string>& arguments);
};
