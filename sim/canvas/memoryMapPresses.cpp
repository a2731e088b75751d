/*
 * Turns presses and releases on the memory map into calls on the machine and the map. Break marks
 * change at once, while a replacement takes two steps: press() stores an offer, and answer()
 * carries it out or drops it. While an offer waits, further presses do nothing.
 */
#include "canvas/memoryMapPresses.h"

#include <utility>

MemoryMapPresses::MemoryMapPresses(Machine& machine_, MemoryMapCanvas& map_) : machine(machine_), map(map_) {}

std::optional<int> MemoryMapPresses::cellAt(const MemoryMapCanvas& map, int px, int py)
{
    for (int a = 0; a < Machine::memorySize; ++a) {
        const ramLocation& cell = *map.memory[static_cast<std::size_t>(a)];
        // Both ends count: the cell at (35, 39) takes x 36 to 64 and y 40 to 51. Cells stand 40 by
        // 22 pixels apart, so zones never overlap and the first match is the only one.
        if (px >= cell.x + 1 && px <= cell.x + 29 && py >= cell.y + 1 && py <= cell.y + 12)
            return a;
    }
    return std::nullopt;
}

// A cell holding 0000, shown or not, counts as empty: it takes no mark and offers no
// replacement. A second offer never stacks on one still waiting.
std::optional<MemoryMapPresses::Offer> MemoryMapPresses::press(int px, int py, int button)
{
    // Noted before the early return, so that release() knows about a deck press even while an
    // offer waits.
    pressOnDeck = map.tapedeck.covers(px, py);
    if (pressOnDeck || offer)
        return std::nullopt;
    const std::optional<int> address = cellAt(map, px, py);
    if (!address)
        return std::nullopt;
    if (button == 1)
        mark(*address);
    else if (machine.cell(*address).word != 0)
        offer = offerReplacement(*address);
    return offer;
}

void MemoryMapPresses::release(int px, int py, int button)
{
    // The exchange clears the flag whichever button is released, so one deck press swallows one
    // release.
    if (std::exchange(pressOnDeck, false) || button != 1)
        return;
    const std::optional<int> address = cellAt(map, px, py);
    if (address && machine.cell(*address).breakset) {
        machine.restoreMessageColour();
        machine.decode_ram(machine.memoryLocation());
    }
}

void MemoryMapPresses::mark(int address)
{
    const Machine::Cell& cell = machine.cell(address);
    if (cell.breakset) {
        machine.setBreakMark(address, false); // limegreen again; the message line is left as it is
        return;
    }
    // Tested after the clearing branch, so a mark on a cell whose word has become 0 can still be
    // taken off.
    if (cell.word == 0)
        return;
    machine.setMessageColour("pink");
    machine.show_hint(cell.word);
    machine.setBreakMark(address, true);
}

MemoryMapPresses::Offer MemoryMapPresses::offerReplacement(int address)
{
    const Word word = machine.cell(address).word;
    // The switches are read once, here: moving them while the question is open does not alter the
    // word that answer() writes.
    const Word replacement = static_cast<Word>(machine.dataSwitches());
    map.offerCell(address);
    const std::string current = machine.show_hint(word);
    const std::string change = machine.show_hint(replacement);
    machine.setMessageColour("yellow");
    machine.prompt(current);
    return {address, replacement,
            "Replace " + hex4(word) + " with " + hex4(replacement) + "\n(Decodes to:-\n" + change + ")"};
}

void MemoryMapPresses::answer(bool replace)
{
    // Emptying the offer first makes a second answer do nothing and lets press() make offers
    // again.
    const std::optional<Offer> answered = std::exchange(offer, std::nullopt);
    if (!answered)
        return;
    if (replace)
        machine.rewrite_cell(answered->address, answered->replacement);
    map.offerCell(std::nullopt);
    machine.restoreMessageColour();
    machine.decode_ram(machine.currentpc());
}
