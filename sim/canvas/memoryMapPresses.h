#pragma once

#include "canvas/memoryMapCanvas.h"
#include "core/machine.h"

#include <optional>
#include <string>

// The pointer on the memory map, the same on every front end: button 1 sets or clears a cell's
// break mark and describes its word; any other button offers to replace the word with the DATA
// row's, which the front end asks about in an "About to" box and answers with answer(). A press
// on the shown tape deck belongs to the deck, and so does its release.
class MemoryMapPresses {
public:
    static inline const std::string offerTitle = "About to";

    // A replacement waiting for the operator's answer: the box's question.
    struct Offer {
        int address;
        Word replacement;
        std::string question;
    };

    MemoryMapPresses(Machine& machine, MemoryMapCanvas& map);

    // The cell whose pointer zone holds (px, py): a pixel inside its 1 px rim.
    static std::optional<int> cellAt(const MemoryMapCanvas& map, int px, int py);

    // The offer made by the press, if it made one; the yellow cell and message line show it
    // until it is answered.
    std::optional<Offer> press(int px, int py, int button);
    // The release goes where its press went, wherever the pointer now is.
    void release(int px, int py, int button);
    // The operator's answer to the offer waiting; nothing when none waits.
    void answer(bool replace);
    const std::optional<Offer>& waiting() const { return offer; }

private:
    void mark(int address);
    Offer offerReplacement(int address);

    Machine& machine;
    MemoryMapCanvas& map;
    bool pressOnDeck = false;
    std::optional<Offer> offer;
};
