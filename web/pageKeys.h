#pragma once

#include "canvas/displayList.h"
#include "core/machine.h"
#include "switches/actionTable.h"
#include "switches/key.h"
#include "switches/keyPanel.h"
#include "switches/keypadSwitches.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The lines of a text wrapped at `width` pixels, broken at its spaces as CanvasMeasure::wrapped
// counts them (a word longer than the width stands alone on its line).
std::vector<std::string> wrappedLines(const std::string& text, double width, int points, const CanvasMeasure& measure);

// One key's picture and its two labels (each a few one-line texts centred on the key), kept
// from the key's notices.
class KeyItems final : public KeyObserver {
public:
    KeyItems(key& k, DisplayList& list, const CanvasMeasure& measure, int points);
    ~KeyItems();
    KeyItems(const KeyItems&) = delete;
    KeyItems& operator=(const KeyItems&) = delete;

    void keyChanged(const key& changed, Change change) override;

private:
    CanvasItem picture() const;
    void placeLabels();
    void place(const std::vector<DisplayList::Index>& items, const std::vector<std::string>& lines, double y,
               bool above);

    key& k;
    DisplayList& list;
    const CanvasMeasure& measure;
    const int points;
    DisplayList::Index image;
    std::vector<DisplayList::Index> down;
    std::vector<DisplayList::Index> up;
};

// What a function key leaves for the page to do itself: F1's list to show, or the area F2-F4
// bring to the front ("editor", "memory", "oper").
struct FunctionKeyEffect {
    std::string list;
    std::string toFront;
};

// A function key of the panel by name ("F5", "Shift+F11"): whether it is one of them.
bool pressFunctionKey(const std::string& name, bool repeated, Machine& machine, KeyPanel& panel,
                      FunctionKeyEffect& effect);

// The OPER window's keypad side as the page draws it: the two rows of keypad keys, the
// four-digit read-out and the orange frame that shows while a keypad read waits.
class KeypadCanvas {
public:
    static constexpr int width = 153;
    static constexpr int height = 175;

    KeypadCanvas(KeypadSwitches& keypad, const CanvasMeasure& measure, int fs);
    ~KeypadCanvas();
    KeypadCanvas(const KeypadCanvas&) = delete;
    KeypadCanvas& operator=(const KeypadCanvas&) = delete;

    void showDigit(int position, const std::string& digit);
    void showWaiting(bool waiting);
    bool waitingShown() const { return list[frame.front()].visible; }

    DisplayList list;

private:
    const CanvasMeasure& measure;
    std::vector<std::unique_ptr<KeyItems>> keys;
    std::array<DisplayList::Index, 4> digits{};
    std::array<DisplayList::Index, 3> frame{};
};
