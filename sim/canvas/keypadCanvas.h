#pragma once

#include "canvas/displayList.h"
#include "canvas/keyRowPicture.h"
#include "switches/keypadSwitches.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The OPER window's keypad panel as plain data, on grey83: the pictures of the keypad's two
// rows with their KEYPAD caption, the four-digit read-out under them, and the wait cue, a
// darkorange1 frame round the whole panel lit while a read waits for its word.
class KeypadCanvas {
public:
    static constexpr int width = 153;
    static constexpr int height = 175;
    static constexpr int cuePen = 3; // pixels

    // fs: the panel's font step; the read-out's digits are Courier at 12 + fs points.
    KeypadCanvas(KeypadSwitches& keys, const CanvasMeasure& measure, int fs);

    // A digit of the read-out, 3 the leftmost, 0 the rightmost.
    void showDigit(int position, const std::string& digit);
    const std::string& digit(int position) const { return list[digits[static_cast<std::size_t>(position)].text].text; }
    void showWaiting(bool waiting) { list.setVisible(cue, waiting); }
    bool waitingShown() const { return list[cue].visible; }

    // Called after a key's notice changed the list.
    void whenKeysChange(const std::function<void()>& changed);

    struct Label {
        DisplayList::Index box, text;
    };

    DisplayList list;
    std::vector<std::unique_ptr<KeyRowPicture>> rows; // as the keys' operkeygroups
    std::array<Label, 4> digits{};
    DisplayList::Index cue = 0;

private:
    const CanvasMeasure& measure;
};
