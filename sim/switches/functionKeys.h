#pragma once

#include <span>
#include <string>
#include <string_view>

class Machine;
class key;

// What the panel's function keys do to the keys and the machine: the same on every front end,
// which only says which key was pressed.
namespace functionKeys {

inline const std::string nothingToStepBackTo = "Nothing to step back to";
inline const std::string noCallToLeave = "No call to step out of";

// One key of the list F1 shows, by the name a front end knows it by ("F5", "Shift+F11").
struct FunctionKey {
    std::string_view name;
    std::string_view does;
    bool repeats; // held down, it acts again at the key repeat rate
};

// Every function key, in the order F1 lists them.
std::span<const FunctionKey> table();
// The key of that name; nothing for a key that is not one of them.
const FunctionKey* find(std::string_view name);
// F1's text: one line a key, its name, a tab and what it does.
std::string listing();

// As the pointer does it on a key that latches down: down from the middle, firing its action,
// or back to the middle (F5 on RUN/STEP, F6 on BRK/SLOW).
void downOrMiddle(key& k);
// The STEP key pushed up and let go: it steps as it springs back (F7).
void step(key& runStep);
// F8: the last instruction undone; during a run only the read it waits on can be stepped back
// over.
void stepBack(Machine& machine);
// F10: a call run whole, up to the word after it; any other word stepped.
void stepOver(Machine& machine);
// Shift+F11: run until the call the PC is in returns; stopped or waiting machines only.
void stepOut(Machine& machine);
// F9: the cell the ADDRESS row names watched for writes, or no longer, as LOAD MEM stores into
// the same cell.
void watchCell(Machine& machine);

} // namespace functionKeys
