#pragma once

#include "canvas/displayList.h"
#include "canvas/lampRow.h"
#include "canvas/lampPanelCanvas.h"
#include "core/machine.h"
#include "switches/actionTable.h"
#include "switches/key.h"
#include "switches/keyPanel.h"
#include "switches/keypadSwitches.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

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

// The key panel as the page draws it, a display list kept up to date from the keys' notices:
// every key's picture by its colour and where its paddle stands, its labels above and below,
// the rows' captions, the logo, the grill, the clock's read-out and the two break lamp rows.
class KeyPanelCanvas {
public:
    KeyPanelCanvas(KeyPanel& panel, const CanvasMeasure& measure, int fs);
    ~KeyPanelCanvas();
    KeyPanelCanvas(const KeyPanelCanvas&) = delete;
    KeyPanelCanvas& operator=(const KeyPanelCanvas&) = delete;

    void showTime(const std::string& hours, const std::string& minutes, const std::string& seconds);
    void showBreakRows(int dataLamps, int registerLamps);

    DisplayList list;

private:
    void addClock(int i);
    void setClock(int i, const std::string& text);

    const CanvasMeasure& measure;
    const int fs;
    std::vector<std::unique_ptr<KeyItems>> keys;
    struct ClockBox {
        DisplayList::Index box;
        DisplayList::Index text;
    };
    std::array<ClockBox, 3> clock{};
    std::unique_ptr<LampRow> dataBreakLamps;
    std::unique_ptr<LampRow> registerBreakLamps;
};

// The panel keys' own actions: LOAD's stores, DEC/BIN, and the ADDRESS and DATA rows' clear,
// increment and all-ones keys.
void bindPanelActions(ActionTable& actions, Machine& machine, KeyPanel& panel, LampPanelCanvas& lamps);

// The function keys of the panel: F1 the list, F5 RUN or stop, F6 SLOW, F7 STEP, F8 step back.
// Whether the key is one of them; `list` gets F1's list.
bool pressFunctionKey(const std::string& name, bool repeated, Machine& machine, KeyPanel& panel, std::string& list);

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
