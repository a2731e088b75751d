/*
 * Turns pointer presses on the map into offers and their answers. A press that yields an offer is
 * flushed to the screen, put to the operator in a box, and answered before the handler returns;
 * other presses end at once.
 */
#include "panel/memoryMap.h"

#include "machine/machineView.h"
#include "panel/simulator.h"

#include <optional>

MemoryMap::MemoryMap(Machine& machine, MachineView& view_, Simulator& simulator_)
    : tapedeck(view_.memoryMap.tapedeck), view(view_), simulator(simulator_), presses(machine, view_.memoryMap)
{
}

void MemoryMap::MemoryKeyDown(int px, int py, int button)
{
    const std::optional<MemoryMapPresses::Offer> offer = presses.press(px, py, button);
    if (!offer)
        return;
    // The yellow cell and line show before the box opens.
    view.flush();
    simulator.processEvents();
    // The answer is passed on for Cancel too, so no offer stays open after the box closes.
    presses.answer(simulator.askOkCancel(QString::fromStdString(MemoryMapPresses::offerTitle),
                                         QString::fromStdString(offer->question)));
    view.flush();
}

void MemoryMap::MemoryKey1Up(int px, int py, int button)
{
    presses.release(px, py, button);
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
