/*
 * Looks a key name up in the table of function keys, then either works the panel's switches or the
 * machine at once, or fills in the effect for the page to carry out.
 */
#include "pageKeys.h"

#include "switches/functionKeys.h"

bool pressFunctionKey(const std::string& name, bool repeated, Machine& machine, KeyPanel& panel,
                      FunctionKeyEffect& effect)
{
    const functionKeys::FunctionKey* found = functionKeys::find(name);
    if (!found)
        return false;
    // Cleared before the repeat test, so an ignored repeat hands back no earlier list or area.
    effect = {};
    // A held key that does not repeat still counts as taken, though it does nothing.
    if (repeated && !found->repeats)
        return true;
    if (name == "F1")
        effect.list = functionKeys::listing();
    else if (name == "F2")
        effect.toFront = "editor";
    else if (name == "F3")
        effect.toFront = "memory";
    else if (name == "F4")
        effect.toFront = "oper";
    else if (name == "F5")
        functionKeys::downOrMiddle(panel.runStepKey());
    else if (name == "F6")
        functionKeys::downOrMiddle(panel.brkSlowKey());
    else if (name == "F7")
        functionKeys::step(panel.runStepKey());
    else if (name == "F8")
        functionKeys::stepBack(machine);
    else if (name == "F9")
        functionKeys::watchCell(machine);
    else if (name == "F10")
        functionKeys::stepOver(machine);
    else if (name == "Shift+F11")
        functionKeys::stepOut(machine);
    return true;
}
