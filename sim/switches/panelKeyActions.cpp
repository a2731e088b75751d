/*
 * Carries out the front panel's own key actions, which the keys reach by name through the action
 * table. The store actions pass the DATA/BREAK row's value to the machine, the clear, set and
 * count actions write a switch row back through keyBar::set_keys, and the read-out switch only
 * calls the front end's callback. The bound closures hold this object's address, so it must
 * outlive their last call.
 */
#include "switches/panelKeyActions.h"

#include "core/machine.h"
#include "switches/actionTable.h"
#include "switches/keyPanel.h"

#include <algorithm>
#include <utility>

PanelKeyActions::PanelKeyActions(Machine& machine_, KeyPanel& panel_, ReadOut readOut_)
    : machine(machine_), panel(panel_), readOut(std::move(readOut_))
{
}

void PanelKeyActions::bind(ActionTable& actions)
{
    using Member = void (PanelKeyActions::*)(const std::string&);
    const struct {
        const char* name;
        Member action;
    } table[] = {
        {"store_data", &PanelKeyActions::store_data},   {"switch_dec", &PanelKeyActions::switch_dec},
        {"switch_bin", &PanelKeyActions::switch_bin},   {"clr_Addkeys", &PanelKeyActions::clr_Addkeys},
        {"inc_Addkeys", &PanelKeyActions::inc_Addkeys}, {"clr_Datakeys", &PanelKeyActions::clr_Datakeys},
        {"set_Datakeys", &PanelKeyActions::set_Datakeys},
    };
    // The member pointer is copied into the closure because the table is gone once bind returns.
    for (const auto& entry : table)
        actions.bind(entry.name, [this, action = entry.action](const std::string& text) { (this->*action)(text); });
}

// One action serves both LOAD keys, and the label of the position that fired picks the register or
// memory to load. A label not in the table stores nothing.
void PanelKeyActions::store_data(const std::string& text)
{
    const struct {
        const char* label;
        void (PanelKeyActions::*store)();
    } targets[] = {
        {"MEM", &PanelKeyActions::store_mem},
        {"REG", &PanelKeyActions::store_reg},
        {"PC", &PanelKeyActions::store_pc},
        {"IR", &PanelKeyActions::store_ir},
    };
    for (const auto& target : targets)
        if (text == target.label)
            (this->*target.store)();
}

void PanelKeyActions::store_mem()
{
    // Read once, so the cell written and the cell decoded are the same; the write comes first so
    // that the new word is in place for decoding.
    const int address = panel.addresskeys->get_keys();
    machine.rewrite_cell(address, static_cast<Word>(panel.datakeys->get_keys()));
    machine.decode_ram(address); // its memory break mark is of no interest here
}

void PanelKeyActions::store_reg()
{
    // A value equal to the register's break value only lights its break lamp.
    machine.loadRegister(panel.controlkeys->get_keys(), static_cast<Word>(panel.datakeys->get_keys()));
}

void PanelKeyActions::store_pc()
{
    // Only the eight rightmost keys count: 0x1234 on the row moves the PC to 0x34.
    machine.movePc(panel.datakeys->get_keys() & 0xFF);
}

void PanelKeyActions::store_ir()
{
    machine.loadInstruction(static_cast<Word>(panel.datakeys->get_keys()));
}

void PanelKeyActions::switch_dec(const std::string&)
{
    // Needs a callable read-out: an empty std::function throws when called.
    readOut(true);
}

void PanelKeyActions::switch_bin(const std::string&)
{
    readOut(false);
}

void PanelKeyActions::clr_Addkeys(const std::string&)
{
    panel.addresskeys->set_keys(0);
}

void PanelKeyActions::inc_Addkeys(const std::string&)
{
    // Counting stops at 255. Without the limit, 256 would have its ninth bit dropped by the
    // eight-key row and come out as 0.
    panel.addresskeys->set_keys(std::min(panel.addresskeys->get_keys() + 1, 255));
}

void PanelKeyActions::clr_Datakeys(const std::string&)
{
    panel.datakeys->set_keys(0);
}

void PanelKeyActions::set_Datakeys(const std::string&)
{
    panel.datakeys->set_keys(0xFFFF);
}
