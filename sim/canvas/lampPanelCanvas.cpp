/*
 * Lays the register bars out on one display list and copies the machine's values into them on
 * demand. A notice only sets a flag, so several changes to one register between two refresh()
 * calls cost a single read of its latest value. The machine is held by reference and must outlive
 * the canvas.
 */
#include "canvas/lampPanelCanvas.h"

namespace {

// Two columns of bars, rows 35 pixels apart.
constexpr int lampColumnX[2] = {11, 278};
constexpr int lampTopY = 15;
constexpr int lampRowStep = 35;

std::string registerName(int n)
{
    return std::string("REG-") + "0123456789ABCDEF"[n];
}

} // namespace

LampPanelCanvas::LampPanelCanvas(const Machine& machine_, const CanvasMeasure& measure, int fs)
    : list(width, height, "Black"), machine(machine_)
{
    // n % 2 picks the column and n / 2 the row: register 5 stands at x = 278, y = 15 + 35 * 2 =
    // 85.
    for (int n = 0; n < Machine::registerCount; ++n)
        r[static_cast<std::size_t>(n)] = std::make_unique<RegisterBar>(
            list, measure, lampColumnX[n % 2], lampTopY + lampRowStep * (n / 2), registerName(n), fs);
    const int lastRow = lampTopY + lampRowStep * 8;
    pc = std::make_unique<RegisterBar>(list, measure, lampColumnX[0], lastRow, "PROGRAM COUNTER", fs);
    ir = std::make_unique<RegisterBar>(list, measure, lampColumnX[1], lastRow, "INSTRUCTION", fs);
    for (auto& bar : r)
        lampBars.push_back(bar.get());
    lampBars.push_back(pc.get());
    lampBars.push_back(ir.get());
    list.takeChanges(); // the first paint paints it whole
}

void LampPanelCanvas::refresh()
{
    if (dirtyRegisters.any()) {
        for (int n = 0; n < Machine::registerCount; ++n) {
            if (!dirtyRegisters.test(static_cast<std::size_t>(n)))
                continue;
            RegisterBar& bar = reg(n);
            bar.set_bits(machine.reg(n));
            // The lamp is read along with the value, so a changed break lamp shows only after
            // registerChanged() for that register.
            bar.show_break_lamp(machine.breakLampLit(n));
        }
        dirtyRegisters.reset();
    }
    if (dirtyPc) {
        dirtyPc = false;
        pc->set_bits(machine.pc());
    }
    if (dirtyIr) {
        dirtyIr = false;
        ir->set_bits(machine.ir());
    }
}
