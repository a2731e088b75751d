#pragma once

class key;
class keyBar;

// The switches the machine reads and moves: the rows it reads as numbers, and the two keys
// whose positions steer running and stepping.
struct PanelSwitches {
    keyBar* datakeys = nullptr;    // DATA/BREAK row
    keyBar* addresskeys = nullptr; // ADDRESS row
    keyBar* controlkeys = nullptr; // SEL REG row
    key* brkSlowKey = nullptr;     // up BRK, down SLOW
    key* runStepKey = nullptr;     // down RUN, up STEP
};
