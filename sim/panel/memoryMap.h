#pragma once

#include "machine/panelImages.h"
#include "machine/style.h"
#include "panel/canvasLabel.h"
#include "panel/tapeDeck.h"

#include <memory>
#include <vector>

class Machine;
class MachineView;
class QGraphicsScene;
class Simulator;

// The memory map canvas: the hidden tape deck, the row and column headers, and the pointer
// handling of the cells (memory break marks with button 1, replacing a word with any other).
// The cells and the message line are the machine view's; they are attached once it exists.
class MemoryMap {
public:
    static constexpr int width = 670;
    static constexpr int height = 420;

    MemoryMap(QGraphicsScene* canvas, const PanelImages& images, const PanelStyle& style);

    // Once the machine's view has put its cells and message line on the canvas; the simulator
    // asks the operator about a replacement.
    void attach(Machine& machine, MachineView& view, Simulator& simulator);

    void MemoryKeyDown(int px, int py, int button);
    void MemoryKey1Up(int px, int py, int button);
    void check_loc(int address, int px, int py, int button, bool down);

    void move_tape(int reel, int pos) { tapedeck.move_tape(reel, pos); }

    TapeDeck tapedeck;
    std::vector<std::unique_ptr<CanvasLabel>> columnHeaders;
    std::vector<std::unique_ptr<CanvasLabel>> rowHeaders;

private:
    void mark(int address);
    void offer_replacement(int address);

    QGraphicsScene* canvas;
    Machine* machine = nullptr;
    MachineView* view = nullptr;
    Simulator* simulator = nullptr;
};
