#include "panel/panelActions.h"

#include "core/machine.h"
#include "machine/machineView.h"
#include "switches/actionTable.h"
#include "switches/keyPanel.h"

#include <algorithm>

PanelActions::PanelActions(Machine& machine_, MachineView& view_, KeyPanel& panel_)
    : machine(machine_), view(view_), panel(panel_)
{
}

void PanelActions::bind(ActionTable& actions)
{
    using Member = void (PanelActions::*)(const std::string&);
    const struct {
        const char* name;
        Member action;
    } table[] = {
        {"store_data", &PanelActions::store_data},   {"switch_dec", &PanelActions::switch_dec},
        {"switch_bin", &PanelActions::switch_bin},   {"clr_Addkeys", &PanelActions::clr_Addkeys},
        {"inc_Addkeys", &PanelActions::inc_Addkeys}, {"clr_Datakeys", &PanelActions::clr_Datakeys},
        {"set_Datakeys", &PanelActions::set_Datakeys},
    };
    for (const auto& entry : table)
        actions.bind(entry.name, [this, action = entry.action](const std::string& text) { (this->*action)(text); });
}

void PanelActions::store_data(const std::string& text)
{
    const struct {
        const char* label;
        void (PanelActions::*store)();
    } targets[] = {
        {"MEM", &PanelActions::store_mem},
        {"REG", &PanelActions::store_reg},
        {"PC", &PanelActions::store_pc},
        {"IR", &PanelActions::store_ir},
    };
    for (const auto& target : targets)
        if (text == target.label)
            (this->*target.store)();
}

void PanelActions::store_mem()
{
    const int address = panel.addresskeys->get_keys();
    machine.rewrite_cell(address, static_cast<Word>(panel.datakeys->get_keys()));
    machine.decode_ram(address); // its memory break mark is of no interest here
}

void PanelActions::store_reg()
{
    // A value equal to the register's break value only lights its break lamp.
    machine.loadRegister(panel.controlkeys->get_keys(), static_cast<Word>(panel.datakeys->get_keys()));
}

void PanelActions::store_pc()
{
    machine.movePc(panel.datakeys->get_keys() & 0xFF);
}

void PanelActions::store_ir()
{
    machine.loadInstruction(static_cast<Word>(panel.datakeys->get_keys()));
}

void PanelActions::switch_dec(const std::string&)
{
    for (RegisterBar* bar : view.lampBars)
        bar->dechex_on();
    view.changed();
}

void PanelActions::switch_bin(const std::string&)
{
    for (RegisterBar* bar : view.lampBars)
        bar->dechex_off();
    view.changed();
}

void PanelActions::clr_Addkeys(const std::string&)
{
    panel.addresskeys->set_keys(0);
}

void PanelActions::inc_Addkeys(const std::string&)
{
    panel.addresskeys->set_keys(std::min(panel.addresskeys->get_keys() + 1, 255));
}

void PanelActions::clr_Datakeys(const std::string&)
{
    panel.datakeys->set_keys(0);
}

void PanelActions::set_Datakeys(const std::string&)
{
    panel.datakeys->set_keys(0xFFFF);
}
