#pragma once

#include "canvas/displayList.h"
#include "canvas/lampRow.h"

#include <optional>
#include <string>
#include <vector>

// A register's row of sixteen red lamps on the lamp panel, with its caption between two rules,
// the nibble and byte ticks, the bit numbers (0-7 under each byte), the yellow break lamp and
// the Hex/Dec read-out that takes the place of the bit numbers and nibble ticks.
class RegisterBar {
public:
    // fs: the panel font step; the texts are Courier at 8 + fs points.
    RegisterBar(DisplayList& list, const CanvasMeasure& measure, int x, int y, std::string label, int fs);

    // Shows a value (negative ones in two's complement).
    void set_bits(int value);
    int get_bits() const { return lamps.get_bits(); }
    // The break lamp as the machine says it stands.
    void show_break_lamp(bool lit);

    void dechex_on() { show_readout(true); }
    void dechex_off() { show_readout(false); }

    // What the Hex/Dec read-out says, shown or not, and whether the break lamp is lit.
    std::string readout() const;
    bool breakLampShown() const { return list[breaklamp].visible; }
    bool readoutShown() const { return list[nonbin].visible; }

    static constexpr int gap = 16;
    static constexpr int bits = 16;

    const int x;
    const int y;
    const std::string label;
    DisplayList& list;
    LampRow lamps;
    std::vector<DisplayList::Index> nibbles;
    std::vector<DisplayList::Index> bytes;
    std::vector<DisplayList::Index> captionItems; // the left rule, the caption, the right rule
    std::vector<DisplayList::Index> numbers;
    DisplayList::Index breaklamp;
    DisplayList::Index nonbin;

private:
    void show_readout(bool shown);
    // The read-out's text centred under the bar.
    void placeReadout();

    const CanvasMeasure& measure;
    const int points;
    std::optional<int> readoutValue; // none before the bar has held a value
};
