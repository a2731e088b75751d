#pragma once

#include <functional>
#include <string>

class ActionTable;
class KeyPanel;
class Machine;

// The key actions of the front panel itself, the same on every front end: loading a register,
// memory, the program counter or the instruction register from the DATA/BREAK row; clearing,
// filling and counting the switch rows; and the DEC/BIN read-out switch, which the front end's
// register bars carry out.
class PanelKeyActions {
public:
    // The register bars to decimal (true) or binary (false).
    using ReadOut = std::function<void(bool decimal)>;

    PanelKeyActions(Machine& machine, KeyPanel& panel, ReadOut readOut);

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
    KeyPanel& panel;
    ReadOut readOut;
};
