#pragma once

#include "canvas/displayList.h"
#include "canvas/registerBar.h"
#include "core/machine.h"
#include "core/machineObserver.h"

#include <array>
#include <bitset>
#include <memory>
#include <vector>

// The lamp panel as plain data: the sixteen register bars in two columns and, in the last row,
// the program counter and the instruction register, on black. The machine's notices say what
// to bring up to date; refresh() reads it back.
class LampPanelCanvas : public MachineObserver {
public:
    static constexpr int width = 545;
    static constexpr int height = 330;

    LampPanelCanvas(const Machine& machine, const CanvasMeasure& measure, int fs);

    void registerChanged(int n) override { dirtyRegisters.set(static_cast<std::size_t>(n)); }
    void programCounterChanged() override { dirtyPc = true; }
    void instructionChanged() override { dirtyIr = true; }

    void refresh();

    RegisterBar& reg(int n) { return *r[static_cast<std::size_t>(n)]; }

    DisplayList list;
    std::array<std::unique_ptr<RegisterBar>, Machine::registerCount> r;
    std::unique_ptr<RegisterBar> pc;
    std::unique_ptr<RegisterBar> ir;
    std::vector<RegisterBar*> lampBars; // r0..r15, pc, ir: what DEC/BIN acts on

private:
    const Machine& machine;
    std::bitset<Machine::registerCount> dirtyRegisters;
    bool dirtyPc = false, dirtyIr = false;
};
