#pragma once

#include "devices/keypad.h"
#include "devices/nestedWait.h"
#include "devices/operConsole.h"
#include "devices/systemClock.h"
#include "devices/toneGenerator.h"

#include <QStringList>

#include <array>
#include <deque>
#include <functional>
#include <vector>

// Views and seams that remember what they were told, for driving the device rules without
// windows, timers, sound or a real clock.

struct RecordingConsole : ConsoleView {
    std::array<QString, OperConsole::lineCount> shown;
    int updates = 0;
    void showLine(int line, const QString& text) override
    {
        shown[line] = text;
        ++updates;
    }
};

struct RecordingKeypad : KeypadView {
    std::array<QString, 4> digits;
    int digitUpdates = 0;
    // [row][column]; row 0 the upper row.
    std::array<std::array<SwitchPort::Position, 4>, 2> held{};
    void showDigit(int position, const QString& digit) override
    {
        digits[position] = digit;
        ++digitUpdates;
    }
    SwitchPort::Position keyPosition(int row, int column) const override { return held[row][column]; }
};

// A nested wait that, instead of running the event loop, lets the test act as the operator.
struct ScriptedWait : NestedWait {
    std::function<void()> whileWaiting;
    int waits = 0;
    int wakes = 0;
    void wait() override
    {
        ++waits;
        if (whileWaiting)
            whileWaiting();
    }
    void wake() override { ++wakes; }
};

struct RecordingClockView : ClockView {
    std::vector<QStringList> shown; // hours, minutes, seconds
    void showTime(const QString& hours, const QString& minutes, const QString& seconds) override
    {
        shown.push_back({hours, minutes, seconds});
    }
    QStringList last() const { return shown.empty() ? QStringList() : shown.back(); }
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
    std::vector<QStringList> played;
    std::vector<std::pair<int, int>> beeps; // frequency, milliseconds
    void play(const QStringList& arguments) override { played.push_back(arguments); }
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
