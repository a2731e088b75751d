/*
 * Carries out the panel's function keys and supplies the text that lists them. downOrMiddle and
 * step move a key through its own switch methods, so its actions fire as they would under the
 * pointer, while the rest go straight to the machine. The table only describes the keys: no entry
 * is tied to the function that performs it, so a change to one has to be carried over to the other
 * by hand.
 */
#include "switches/functionKeys.h"

#include "core/machine.h"
#include "switches/key.h"

#include <algorithm>
#include <array>

namespace functionKeys {

namespace {

constexpr std::array<FunctionKey, 11> keys{{
    {"F1", "this list of keys", false},
    {"F2", "the editor to the front", false},
    {"F3", "the memory map to the front", false},
    {"F4", "the OPER window to the front", false},
    {"F5", "RUN; during a run, stop it (RUN/STEP key to the middle)", false},
    {"F6", "SLOW on or off (BRK/SLOW key down or to the middle)", false},
    {"F7", "STEP: one instruction; held down, it steps on", true},
    {"F8", "step back: undo the last instruction; held down, it steps back on", true},
    {"F10", "step over: a jlk or jlki call run whole, up to the word after it; STEP on any other word", false},
    {"Shift+F11", "step out: run until the call the PC is in returns", false},
    {"F9", "watch the cell the ADDRESS row names for writes, or stop watching it", false},
}};

} // namespace

std::span<const FunctionKey> table() { return keys; }

// The result points into the constant table, so it stays valid for the whole run. The name must
// match exactly, including case.
const FunctionKey* find(std::string_view name)
{
    const auto found = std::find_if(keys.begin(), keys.end(), [name](const FunctionKey& k) { return k.name == name; });
    return found == keys.end() ? nullptr : &*found;
}

std::string listing()
{
    std::string text;
    for (const FunctionKey& k : keys) {
        // The newline goes before each line but the first, so the text does not end in one.
        if (!text.empty())
            text += '\n';
        text.append(k.name).append("\t").append(k.does);
    }
    return text;
}

void downOrMiddle(key& k)
{
    // A key standing up matches neither case and stays put, so F6 leaves a key set to BRK alone.
    if (k.state == key::down)
        k.switch_off();
    else if (k.state == key::middle)
        k.switch_down();
}

void step(key& runStep)
{
    if (runStep.state != key::middle)
        return;
    // RUN/STEP has pulse 2: going up fires nothing and leaving the up position does, so the pair
    // gives exactly one STEP.
    runStep.switch_up();
    runStep.switch_off();
}

void stepBack(Machine& machine)
{
    if (machine.running() && !machine.waitsForInput())
        return;
    if (!machine.stepBack())
        machine.prompt(nothingToStepBackTo);
}

void stepOver(Machine& machine) { machine.stepOver(); }

void stepOut(Machine& machine)
{
    if (machine.running() || machine.waitsForInput())
        return;
    if (!machine.stepOut())
        machine.prompt(noCallToLeave);
}

void watchCell(Machine& machine)
{
    // Read once, so the mark tested and the mark set belong to the same cell.
    const int address = machine.addressSwitches();
    machine.setWatchMark(address, !machine.cell(address).watched);
}

} // namespace functionKeys
