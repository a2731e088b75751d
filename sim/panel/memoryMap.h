#pragma once

#include "canvas/memoryMapCanvas.h"

class Machine;
class MachineView;
class Simulator;

// The pointer on the memory map: memory break marks with button 1, watching a cell with
// button 2, replacing a word with any other. What the map shows is the machine view's MemoryMapCanvas.
class MemoryMap {
public:
    static constexpr int width = MemoryMapCanvas::width;
    static constexpr int height = MemoryMapCanvas::height;

    // The simulator asks the operator about a replacement.
    MemoryMap(Machine& machine, MachineView& view, Simulator& simulator);

    void MemoryKeyDown(int px, int py, int button);
    void MemoryKey1Up(int px, int py, int button);
    void check_loc(int address, int px, int py, int button, bool down);

    // The tape deck, as a program moves it; shown at the next frame.
    void move_tape(int reel, int pos);
    void hideTapeDeck();

    TapeDeck& tapedeck;

private:
    void mark(int address);
    void offer_replacement(int address);

    Machine& machine;
    MachineView& view;
    Simulator& simulator;
    // A press on the shown deck belongs to it, and so does its release: neither reaches a cell.
    bool pressOnDeck = false;
};
