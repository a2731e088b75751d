#pragma once

#include "canvas/displayList.h"
#include "core/machine.h"
#include "switches/keyPanel.h"

#include <string>
#include <vector>

// The lines of a text wrapped at `width` pixels, broken at its spaces as CanvasMeasure::wrapped
// counts them (a word longer than the width stands alone on its line).
std::vector<std::string> wrappedLines(const std::string& text, double width, int points, const CanvasMeasure& measure);

// What a function key leaves for the page to do itself: F1's list to show, or the area F2-F4
// bring to the front ("editor", "memory", "oper").
struct FunctionKeyEffect {
    std::string list;
    std::string toFront;
};

// A function key of the panel by name ("F5", "Shift+F11"): whether it is one of them.
bool pressFunctionKey(const std::string& name, bool repeated, Machine& machine, KeyPanel& panel,
                      FunctionKeyEffect& effect);
