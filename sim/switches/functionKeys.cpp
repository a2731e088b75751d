#include "switches/functionKeys.h"

#include "core/machine.h"
#include "switches/key.h"

namespace functionKeys {

void downOrMiddle(key& k)
{
    if (k.state == key::down)
        k.switch_off();
    else if (k.state == key::middle)
        k.switch_down();
}

void step(key& runStep)
{
    if (runStep.state != key::middle)
        return;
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

} // namespace functionKeys
