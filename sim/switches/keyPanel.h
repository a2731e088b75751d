#pragma once

#include "core/switchPort.h"
#include "switches/keyBar.h"

#include <memory>
#include <vector>

class ActionTable;

// The keys of the front panel's lower half: eight rows with every key set up for its
// function, read by the machine as its switches. Positions are the key panel canvas's pixels.
class KeyPanel : public SwitchPort {
public:
    static constexpr int width = 545;
    static constexpr int height = 290;

    explicit KeyPanel(const ActionTable& actions);

    // The pointer's first button pressed or released at (px, py).
    void press(int px, int py);
    void release(int px, int py);

    // SwitchPort: the rows and keys the machine reads and moves.
    int dataRow() const override;
    int addressRow() const override;
    int selectedRegister() const override;
    Position brkSlow() const override;
    Position runStep() const override;
    void returnBrkSlow() override;
    void restoreBrk() override;
    void returnRunStep() override;
    void pressRun() override;

    key& brkSlowKey() const { return *masterkeys->bank[0]; }
    key& ptrLoadKey() const { return *masterkeys->bank[2]; }
    key& runStepKey() const { return *masterkeys->bank[3]; }

    std::unique_ptr<keyBar> datakeys;           // DATA/BREAK
    std::unique_ptr<keyBar> datacontrolkeys;    // CLR/FFFF
    std::unique_ptr<keyBar> addresskeys;        // ADDRESS
    std::unique_ptr<keyBar> addresscontrolkeys; // CLR/INC
    std::unique_ptr<keyBar> dechexkey;          // DEC/BIN
    std::unique_ptr<keyBar> controlkeys;        // SEL REG
    std::unique_ptr<keyBar> loadkey;            // REG/MEM, PC/IR
    std::unique_ptr<keyBar> masterkeys;         // BRK/SLOW, ZERO/CLR MEM, PTR/LOAD PRG, RUN/STEP

    // Every row, in the order they are laid out and drawn.
    std::vector<keyBar*> keygroups;

private:
    void build_rows(const ActionTable& actions);
    void set_up_keys();
};
