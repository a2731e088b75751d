#pragma once

#include "devices/keypad.h"
#include "devices/operConsole.h"
#include "devices/readerLink.h"
#include "devices/systemClock.h"
#include "devices/toneGenerator.h"

#include <array>
#include <string>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Views and seams that remember what they were told, for driving the device rules without
// windows, timers, sound or a real clock.

struct RecordingConsole : ConsoleView {
    std::array<std::string, OperConsole::lineCount> shown;
    int updates = 0;
    void showLine(int line, const std::string& text) override
    {
        shown[line] = text;
        ++updates;
    }
};

struct RecordingKeypad : KeypadView {
    std::array<std::string, 4> digits;
    int digitUpdates = 0;
    int waitingShown = 0; // times the cue was lit
    bool waiting = false;
    // [row][column]; row 0 the upper row.
    std::array<std::array<SwitchPort::Position, 4>, 2> held{};
    void showWaiting(bool on) override
    {
        waitingShown += on && !waiting ? 1 : 0;
        waiting = on;
    }
    void showDigit(int position, const std::string& digit) override
    {
        digits[position] = digit;
        ++digitUpdates;
    }
    SwitchPort::Position keyPosition(int row, int column) const override { return held[row][column]; }
};

struct RecordingClockView : ClockView {
    using Texts = std::vector<std::string>;
    std::vector<Texts> shown; // hours, minutes, seconds
    void showTime(const std::string& hours, const std::string& minutes, const std::string& seconds) override
    {
        shown.push_back({hours, minutes, seconds});
    }
    Texts last() const { return shown.empty() ? Texts() : shown.back(); }
};

// Host time moved by hand.
struct ManualClock {
    double now = 1000.0;
    SystemClock::Monotonic source()
    {
        return [this] { return now; };
    }
};

struct RecordingSound : SoundOutput {
    std::vector<std::vector<std::string>> played;
    std::vector<std::pair<int, int>> beeps; // frequency, milliseconds
    void play(const std::vector<std::string>& arguments) override { played.push_back(arguments); }
    void beep(int frequency, int milliseconds) override { beeps.emplace_back(frequency, milliseconds); }
};

// The notes' one-shot timers, fired by the test.
struct ManualNoteTimers {
    struct Pending {
        double seconds;
        std::function<void()> done;
    };
    std::deque<Pending> pending;
    ToneGenerator::NoteTimer timer()
    {
        return [this](double seconds, std::function<void()> done) { pending.push_back({seconds, std::move(done)}); };
    }
    void fireNext()
    {
        Pending next = std::move(pending.front());
        pending.pop_front();
        next.done();
    }
};

// A reader link that answers each command word from a script (an empty reply for a word it
// has none for) and remembers what it was asked; unplugged, it answers nothing, as when no
// reader runs.
struct ScriptedLink : ReaderLink {
    explicit ScriptedLink(std::map<std::string, std::string> script = {}) : replies(std::move(script)) {}
    std::optional<std::string> ptr_request(const std::string& message) override
    {
        requests.push_back(message);
        if (unplugged)
            return std::nullopt;
        const auto found = replies.find(message);
        return found == replies.end() ? std::string() : found->second;
    }
    std::map<std::string, std::string> replies;
    bool unplugged = false;
    std::vector<std::string> requests;
};
