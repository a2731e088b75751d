#pragma once

#include "switches/panelKeyActions.h"

class ActionTable;
class KeyPanel;
class Machine;
class MachineView;

// The key actions of the front panel itself on the desktop: PanelKeyActions, with the machine
// view's register bars as the DEC/BIN read-out.
class PanelActions {
public:
    PanelActions(Machine& machine, MachineView& view, KeyPanel& panel);

    void bind(ActionTable& actions) { keys.bind(actions); }

private:
    PanelKeyActions keys;
};
