#pragma once

#include "canvas/displayList.h"
#include "core/machine.h"
#include "switches/keyPanel.h"

#include <string>
#include <vector>

// What a function key leaves for the page to do itself: F1's list to show, or the area F2-F4
// bring to the front ("editor", "memory", "oper").
struct FunctionKeyEffect {
    std::string list;
    std::string toFront;
};

// A function key of the panel by name ("F5", "Shift+F11"): whether it is one of them.
bool pressFunctionKey(const std::string& name, bool repeated, Machine& machine, KeyPanel& panel,
                      FunctionKeyEffect& effect);
