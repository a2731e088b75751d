#pragma once

#include <string>

class Machine;
class key;

// What the panel's function keys do to the keys and the machine: the same on every front end,
// which only says which key was pressed.
namespace functionKeys {

inline const std::string nothingToStepBackTo = "Nothing to step back to";

// As the pointer does it on a key that latches down: down from the middle, firing its action,
// or back to the middle (F5 on RUN/STEP, F6 on BRK/SLOW).
void downOrMiddle(key& k);
// The STEP key pushed up and let go: it steps as it springs back (F7).
void step(key& runStep);
// F8: the last instruction undone; during a run only the read it waits on can be stepped back
// over.
void stepBack(Machine& machine);

} // namespace functionKeys
