#pragma once

#include <array>
#include <string>

namespace tapeunit {

// The four push buttons of the reader's panel, in the order the panel holds them.
enum class Lamp { pty, load, alloc, run };

// A button's lamp: the values are the button's `state` numbers.
enum class LampState { off = 0, on = 1, fault = 2 };

inline constexpr int window_rows = 50;
using ReaderWindowSlots = std::array<int, window_rows>;

// What the reader model needs from whatever shows it. The model says what changed and when the
// picture must be brought up to date; the window decides how. Tests use a recording stand-in.
class ReaderView {
public:
    virtual ~ReaderView() = default;

    // Redraws the 50 rows of the tape from the reader window (slot 0 under the head).
    virtual void show_rows(const ReaderWindowSlots& window) = 0;
    // Writes the tape's name down the tape, from its first letter on.
    virtual void show_name(const std::string& text) = 0;
    // Empties the name and puts its letters back at their starting places.
    virtual void clear_name() = 0;
    // Moves the name up by `pixels`.
    virtual void move_name(int pixels) = 0;
    virtual void set_lamp(Lamp lamp, LampState state) = 0;
    virtual LampState lamp(Lamp lamp) const = 0;
    // Shows every change made so far at once, without waiting for the event loop.
    virtual void bring_up_to_date() = 0;
    // Brings the reader's window to the front with the input focus.
    virtual void take_focus() = 0;
    // Tells the user something went wrong, without holding up the reader.
    virtual void report(const std::string& message) = 0;
};

}  // namespace tapeunit
