#pragma once

#include <string>

class ActionTable;
class KeyPanel;
class Machine;
class MachineView;

// The key actions of the front panel itself: loading a register, memory, the program counter
// or the instruction register from the DATA/BREAK row; the read-out switch; and clearing,
// filling and counting the switch rows.
class PanelActions {
public:
    PanelActions(Machine& machine, MachineView& view, KeyPanel& panel);

    void bind(ActionTable& actions);

    void store_data(const std::string& text);
    void switch_dec(const std::string& text);
    void switch_bin(const std::string& text);
    void clr_Addkeys(const std::string& text);
    void inc_Addkeys(const std::string& text);
    void clr_Datakeys(const std::string& text);
    void set_Datakeys(const std::string& text);

private:
    void store_mem();
    void store_reg();
    void store_pc();
    void store_ir();

    Machine& machine;
    MachineView& view;
    KeyPanel& panel;
};
