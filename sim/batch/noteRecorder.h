#pragma once

#include "devices/toneGenerator.h"

#include <algorithm>
#include <limits>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The tone generator's outputs in a grading run: nothing is played; each note is recorded as
// its number and length, and ends when that much machine time has passed.
class NoteRecorder : public SoundOutput {
public:
    struct Note {
        int number;
        double lengthMs;
    };

    // The generator asks for a player argument list ending in the note's sound file, so the
    // note number is read back from that file's name; the length comes from the timer request
    // the generator makes just before.
    void play(const std::vector<std::string>& arguments) override;
    void beep(int, int) override {}

    // The generator's note timer, run on machine time.
    ToneGenerator::NoteTimer timer();
    // Ends the notes whose time has come; `now` in seconds of machine time. Called on every
    // tick, so the common case, no note sounding, costs next to nothing.
    void advance(double now)
    {
        clock = now;
        if (!endings.empty())
            endDue(now);
    }

    // Whether advance(now) would end no note; and the clock kept as advance keeps it, for time
    // that passed with nothing to end.
    bool idleAt(double now) const
    {
        return std::all_of(endings.begin(), endings.end(), [now](const auto& ending) { return ending.first > now; });
    }
    void keepTime(double now) { clock = now; }
    // When the first note sounding now ends; infinity when none sounds.
    double firstEnd() const
    {
        double first = std::numeric_limits<double>::infinity();
        for (const auto& ending : endings)
            first = std::min(first, ending.first);
        return first;
    }
    const std::vector<Note>& notes() const { return played; }

private:
    void endDue(double now);

    std::vector<Note> played;
    double pendingSeconds = 0.0;
    double clock = 0.0;
    std::vector<std::pair<double, std::function<void()>>> endings;
};
