#include "panel/memoryMap.h"

#include "core/machine.h"
#include "machine/machineView.h"
#include "panel/simulator.h"

#include <utility>

MemoryMap::MemoryMap(Machine& machine_, MachineView& view_, Simulator& simulator_)
    : tapedeck(view_.memoryMap.tapedeck), machine(machine_), view(view_), simulator(simulator_)
{
}

void MemoryMap::MemoryKeyDown(int px, int py, int button)
{
    pressOnDeck = tapedeck.covers(px, py);
    if (pressOnDeck)
        return;
    for (int a = 0; a < Machine::memorySize; ++a)
        check_loc(a, px, py, button, true);
}

// The release goes where its press went, wherever the pointer now is.
void MemoryMap::MemoryKey1Up(int px, int py, int button)
{
    if (std::exchange(pressOnDeck, false) || button != 1)
        return;
    for (int a = 0; a < Machine::memorySize; ++a)
        check_loc(a, px, py, 1, false);
}

void MemoryMap::move_tape(int reel, int pos)
{
    tapedeck.move_tape(reel, pos);
    view.changed();
}

void MemoryMap::hideTapeDeck()
{
    tapedeck.hide();
    view.changed();
}

// A cell holding 0000, shown or not, counts as empty: it takes no mark and offers no
// replacement.
void MemoryMap::check_loc(int address, int px, int py, int button, bool down)
{
    const ramLocation& cell = *view.memory[static_cast<std::size_t>(address)];
    if (px < cell.x + 1 || px > cell.x + 29 || py < cell.y + 1 || py > cell.y + 12)
        return;
    if (button == 1) {
        if (down) {
            mark(address);
        } else if (machine.cell(address).breakset) {
            machine.restoreMessageColour();
            machine.decode_ram(machine.memoryLocation());
        }
    } else if (down && machine.cell(address).word != 0) {
        offer_replacement(address);
    }
}

void MemoryMap::mark(int address)
{
    const Machine::Cell& cell = machine.cell(address);
    if (cell.breakset) {
        machine.setBreakMark(address, false); // limegreen again; the message line is left as it is
        return;
    }
    if (cell.word == 0)
        return;
    machine.setMessageColour("pink");
    machine.show_hint(cell.word);
    machine.setBreakMark(address, true);
}

void MemoryMap::offer_replacement(int address)
{
    const Word word = machine.cell(address).word;
    const Word replacement = static_cast<Word>(machine.dataSwitches());
    view.offerCell(address);
    const std::string current = machine.show_hint(word);
    const std::string change = machine.show_hint(replacement);
    machine.setMessageColour("yellow");
    machine.prompt(current);
    // The yellow cell and line show before the box opens.
    view.flush();
    simulator.processEvents();
    const QString question = QStringLiteral("Replace %1 with %2\n(Decodes to:-\n%3)")
                                 .arg(QString::fromStdString(hex4(word)), QString::fromStdString(hex4(replacement)),
                                      QString::fromStdString(change));
    if (simulator.askOkCancel(QStringLiteral("About to"), question))
        machine.rewrite_cell(address, replacement);
    view.offerCell(std::nullopt);
    machine.restoreMessageColour();
    machine.decode_ram(machine.currentpc());
}
