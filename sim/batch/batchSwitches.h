#pragma once

#include "core/switchPort.h"

// The panel's switches in a grading run: the rows the command line set, the RUN key held down
// for the whole run, and the BRK key up only while a register break is armed.
class BatchSwitches : public SwitchPort {
public:
    int dataRow() const override { return data; }
    int addressRow() const override { return address; }
    int selectedRegister() const override { return selected; }
    Position brkSlow() const override { return brk; }
    Position runStep() const override { return run; }
    void returnBrkSlow() override { brk = middle; }
    void returnRunStep() override { run = middle; }
    void pressRun() override { run = down; }

    int data = 0;
    int address = 0;
    int selected = 0;
    Position brk = middle;
    Position run = middle;
};
