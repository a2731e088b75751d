#pragma once

#include "canvas/memoryMapCanvas.h"
#include "canvas/memoryMapPresses.h"

class Machine;
class MachineView;
class Simulator;

// The pointer on the memory map of the desktop: MemoryMapPresses' rule, with the "About to"
// box asked at once. What the map shows is the machine view's MemoryMapCanvas.
class MemoryMap {
public:
    static constexpr int width = MemoryMapCanvas::width;
    static constexpr int height = MemoryMapCanvas::height;

    // The simulator asks the operator about a replacement.
    MemoryMap(Machine& machine, MachineView& view, Simulator& simulator);

    void MemoryKeyDown(int px, int py, int button);
    void MemoryKey1Up(int px, int py, int button);

    // The tape deck, as a program moves it; shown at the next frame.
    void move_tape(int reel, int pos);
    void hideTapeDeck();

    TapeDeck& tapedeck;

private:
    MachineView& view;
    Simulator& simulator;
    MemoryMapPresses presses;
};
