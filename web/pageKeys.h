#pragma once

#include "canvas/displayList.h"
#include "canvas/lampRow.h"
#include "canvas/lampPanelCanvas.h"
#include "core/machine.h"
#include "switches/actionTable.h"
#include "switches/key.h"
#include "switches/keyPanel.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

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
    class KeyItems;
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
