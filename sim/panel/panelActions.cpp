/*
 * Gives the key actions a callback that switches every lamp bar's read-out; it holds the view by
 * reference, so the view must outlive it.
 */
#include "panel/panelActions.h"

#include "machine/machineView.h"

PanelActions::PanelActions(Machine& machine, MachineView& view, KeyPanel& panel)
    : keys(machine, panel, [&view](bool decimal) {
          for (RegisterBar* bar : view.lampBars) {
              if (decimal)
                  bar->dechex_on();
              else
                  bar->dechex_off();
          }
          view.changed();
      })
{
}
