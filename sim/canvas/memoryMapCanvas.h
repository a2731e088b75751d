#pragma once

#include "canvas/displayList.h"
#include "canvas/tapeDeck.h"
#include "core/machine.h"
#include "core/machineObserver.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One memory cell as the map shows it: its word as four hex digits, shown or hidden, in its
// colour, the PC underline around it and the watch outline around that. The machine holds the
// word itself.
class ramLocation {
public:
    ramLocation(DisplayList& list, int x, int y, int points);

    void set_data(const std::string& text, const CanvasMeasure& measure);
    void clr_data(const CanvasMeasure& measure);
    void set_underline() { list.setVisible(underline, true); }
    void clear_underline() { list.setVisible(underline, false); }
    void setTextColour(const std::string& colourName) { list.setColour(text, colourName); }
    void setWatched(bool on) { list.setVisible(watch, on); }

    bool textShown() const { return list[text].visible; }
    bool underlineShown() const { return list[underline].visible; }
    const std::string& textColour() const { return list[text].colour; }
    bool watchShown() const { return list[watch].visible; }

    const int x;
    const int y;
    std::string data = "0000";
    DisplayList::Index text;
    DisplayList::Index underline;
    DisplayList::Index watch;

private:
    void setText(const std::string& shown, bool visible, const CanvasMeasure& measure);
    DisplayList& list;
};

// The status line under the grid: a black box 76 characters wide, its text cut at the box's
// right end.
class MessageLine {
public:
    static constexpr int widthInCharacters = 76;

    MessageLine(DisplayList& list, const CanvasMeasure& measure, int x, int y, int points);

    void show(const std::string& text, const std::string& colour);
    const std::string& text() const { return list[label].text; }
    const std::string& colour() const { return list[label].colour; }

    DisplayList::Index background;
    DisplayList::Index label;

private:
    DisplayList& list;
    const CanvasMeasure& measure;
};

// The MEMORY MAP canvas as plain data: the 256 cells with the PC underline, the hidden tape
// deck over the lower rows, the row and column headers and the message line, in that painting
// order. The machine's notices say what to bring up to date; refresh() reads it back.
class MemoryMapCanvas : public MachineObserver {
public:
    static constexpr int width = 670;
    static constexpr int height = 420;

    // fs: the panel font step; texts are Courier at 10 + fs points.
    MemoryMapCanvas(const Machine& machine, const CanvasMeasure& measure, int fs);

    // What the machine says changed; nothing is read back until refresh().
    void cellChanged(int address) override { dirtyCells[static_cast<std::size_t>(address)] = true; }
    void programCounterChanged() override { dirtyPc = true; }
    void messageChanged() override { dirtyMessage = true; }
    void runStateChanged() override { dirtyMessage = true; }
    // The cell whose replacement is being offered shows yellow until it is answered.
    void offerCell(std::optional<int> address);

    // Brings every noted part up to date from the machine; the list marks what really changed.
    void refresh();

    DisplayList list;
    std::array<std::unique_ptr<ramLocation>, Machine::memorySize> memory;
    TapeDeck tapedeck;
    struct Header {
        std::string text;
        DisplayList::Index box;
        DisplayList::Index label;
    };
    std::vector<Header> columnHeaders;
    std::vector<Header> rowHeaders;
    MessageLine message;

private:
    void drawCell(int address);

    const Machine& machine;
    const CanvasMeasure& measure;
    std::array<bool, Machine::memorySize> dirtyCells{};
    bool dirtyPc = false, dirtyMessage = false;
    std::optional<int> underlinedCell;
    std::optional<int> offered;
};
