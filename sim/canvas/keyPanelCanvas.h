#pragma once

#include "canvas/displayList.h"
#include "canvas/keyRowPicture.h"
#include "switches/keyPanel.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The front panel's lower half as plain data, on grey83: the logo, the grill, the clock display
// and the pictures of the key panel's rows, kept up to date from the keys' notices. The break
// lamp rows go on last (MachineView), over the keys they stand on.
class KeyPanelCanvas {
public:
    static constexpr int width = KeyPanel::width;
    static constexpr int height = KeyPanel::height;

    KeyPanelCanvas(KeyPanel& panel, const CanvasMeasure& measure, int fs);

    // The clock display: label 2 hours, 1 minutes, 0 seconds, each two digits.
    void showClock(int label, const std::string& text);
    const std::string& clockText(int label) const { return list[clockdata[static_cast<std::size_t>(label)].text].text; }

    // Called after a key's notice changed the list.
    void whenKeysChange(const std::function<void()>& changed);

    // The items of one of the panel's keys; throws for a key of another panel.
    const KeyRowPicture::Key& of(const key& k) const;

    struct Label {
        DisplayList::Index box, text;
    };

    DisplayList list;
    DisplayList::Index logo, grill;
    std::array<Label, 3> clockdata{}; // 0 the rightmost
    std::vector<std::unique_ptr<KeyRowPicture>> rows; // as the panel's keygroups

private:
    CanvasItem clockText(const CanvasItem& box, std::string text) const;

    const CanvasMeasure& measure;
    const int clockPoints;
};
