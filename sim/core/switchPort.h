#pragma once

// The panel switches as the machine reads and moves them: the rows it reads as numbers and the
// two keys whose positions steer running and stepping. The key panel implements it; the machine
// tests fake it, so the machine never sees a key widget.
class SwitchPort {
public:
    // Key positions, numbered as the panel's keys number them.
    enum Position { middle = 0, down = 1, up = 2 };

    virtual ~SwitchPort() = default;

    virtual int dataRow() const = 0;          // DATA/BREAK, 16 bits
    virtual int addressRow() const = 0;       // ADDRESS, 0-255
    virtual int selectedRegister() const = 0; // SEL REG, 0-15
    virtual Position brkSlow() const = 0;     // up BRK, down SLOW
    virtual Position runStep() const = 0;     // down RUN, up STEP

    // Back to the middle without firing an action: how a halt, a break and a reset return them.
    virtual void returnBrkSlow() = 0;
    virtual void returnRunStep() = 0;
    // The BRK/SLOW key back up at BRK, again without firing: a break's stop stepped back over
    // leaves the break armed as the run had it. Switches with no key to move leave it be.
    virtual void restoreBrk() {}
    // The RUN key put down as an operator would, firing its action (the boot program's start).
    virtual void pressRun() = 0;
};
