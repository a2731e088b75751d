#pragma once

#include "core/switchPort.h"

#include <string>

// What the devices and the editor may do to the machine: operations, never its fields. The
// machine implements it; device and editor tests fake it.
class MachineAccess {
public:
    virtual ~MachineAccess() = default;

    // Registers REG-0 to REG-F. A write goes through the register's lamps and returns the break
    // result: false when the value meets the register's armed break value.
    virtual int registerValue(int n) const = 0;
    virtual bool setRegister(int n, int value) = 0;

    // Memory cells 0-255. A store shows the word on the map as four upper-case hex digits and
    // leaves the cell's break mark alone.
    virtual int memoryWord(int address) const = 0;
    virtual void storeWord(int address, int value) = 0;
    // Words put in from outside a program (a tape load): what ran before them cannot be
    // stepped back into, as a step back would restore the cells under them.
    virtual void startNewHistory() {}
    // The run-time checks on or off (the editor's Checks menu).
    virtual void setRunChecks(bool) {}

    // The program counter moved to an address with its underline; the instruction register
    // fetches the word there and the message line describes it.
    virtual void movePc(int address) = 0;

    // What the editor follows the machine by: the program counter, whether a run goes at full
    // speed (when the editor leaves the source line alone), the memory break marks, and a run
    // that stops at an address once, as step over stops at the word after a call.
    virtual int programCounter() const { return 0; }
    virtual bool runsAtFullSpeed() const { return false; }
    virtual bool breakMark(int address) const
    {
        (void)address;
        return false;
    }
    virtual void setBreakMark(int address, bool on)
    {
        (void)address;
        (void)on;
    }
    virtual void runTo(int address) { (void)address; }

    // The message line (it reads "Running" while a run is on); UTF-8.
    virtual void prompt(const std::string& text) = 0;
    virtual bool isRunning() const = 0;

    // The switch rows and the BRK/SLOW key as the devices read them.
    virtual int dataSwitches() const = 0;
    virtual int addressSwitches() const = 0;
    virtual SwitchPort::Position brkSlowPosition() const = 0;

    // The CLR MEM and ZERO resets.
    virtual void clearMemory() = 0;
    virtual void clearRegisters() = 0;

    // Loads a hex program file (and its names file) as LOAD PRG does; `name` is relative to
    // the working directory, its extension replaced by .vxh.
    virtual void loadProgram(const std::string& name) = 0;
};
