#pragma once

#include "canvas/displayList.h"
#include "canvas/lampRow.h"

#include <array>
#include <memory>

// Two tape transports on the memory map, hidden until a program first moves a tape: a black
// panel with two heads, four reels showing one of the fifteen frames "tapedeck{f}" and four
// lamps at each head.
class TapeDeck {
public:
    static constexpr int width = 640;
    static constexpr int height = 180;
    static constexpr int left = 30; // place on the memory map
    static constexpr int top = 230;

    TapeDeck(DisplayList& map, const CanvasMeasure& measure);

    // Shows the deck and sets a reel's frame (reels 0-3 by number pairs) or a head's lamps.
    void move_tape(int reel, int pos);

    void show();
    void hide();
    bool isShown() const { return shown; }
    // Whether a press at (px, py) lands on the shown deck rather than on what it covers.
    bool covers(int px, int py) const;
    static constexpr CanvasBox box() { return {left, top, width, height}; }

    // Which of the fifteen frames reel i shows.
    int reelFrame(int i) const { return frames[static_cast<std::size_t>(i)]; }

    // The frame that stands for a position: 15 minus its lowest set bit among bits 15 to 1.
    static int frameFor(int pos);

    std::unique_ptr<LampRow> lamps0;
    std::unique_ptr<LampRow> lamps1;

private:
    CanvasItem centred(const std::string& image, double cx, double cy) const;
    void setFrame(int reel, int frame);
    void showItems(bool visible);

    DisplayList& list;
    const CanvasMeasure& measure;
    DisplayList::Index panel;
    std::array<DisplayList::Index, 2> heads{};
    std::array<DisplayList::Index, 4> reels{};
    std::array<int, 4> frames{};
    bool shown = false;
};
