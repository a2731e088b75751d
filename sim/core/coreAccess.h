/*
 * Adapts the machine to the MachineAccess interface by forwarding each call to one Machine,
 * keeping no state of its own. Whatever a machine operation does besides its main effect, such as
 * taking back a waiting input, therefore happens here too.
 */
#pragma once

#include "core/machine.h"
#include "core/machineAccess.h"

// The devices' and the editor's view of the machine: the machine's own operations.
class CoreAccess : public MachineAccess {
public:
    explicit CoreAccess(Machine& machine) : machine(machine) {}

    int registerValue(int n) const override { return machine.reg(n); }
    // The mask keeps the low sixteen bits, where the machine would keep the top ones: 0x12345 is
    // written as 0x2345, not 0x91A2. It also turns -1 into 0xFFFF. False means the register met
    // its break value.
    bool setRegister(int n, int value) override { return machine.setRegister(n, value & 0xFFFF); }
    int memoryWord(int address) const override { return machine.cell(address).word; }
    void storeWord(int address, int value) override { machine.storeWord(address, static_cast<Word>(value)); }
    void startNewHistory() override { machine.startNewHistory(); }
    void setRunChecks(bool on) override { machine.setRunChecks(on); }
    void movePc(int address) override { machine.movePc(address); }
    int programCounter() const override { return machine.pc(); }
    // The speed alone is not enough, as it starts at fullSpeed before anything has run.
    bool runsAtFullSpeed() const override { return machine.running() && machine.speed() == Machine::fullSpeed; }
    bool breakMark(int address) const override { return machine.cell(address).breakset; }
    void setBreakMark(int address, bool on) override { machine.setBreakMark(address, on); }
    void runTo(int address) override { machine.runTo(address); }
    void prompt(const std::string& text) override { machine.prompt(text); }
    bool isRunning() const override { return machine.running(); }
    int dataSwitches() const override { return machine.dataSwitches(); }
    int addressSwitches() const override { return machine.addressSwitches(); }
    SwitchPort::Position brkSlowPosition() const override { return machine.brkSlowState(); }
    void clearMemory() override { machine.clr_memory(); }
    void clearRegisters() override { machine.clr_registers(); }
    void loadProgram(const std::string& name) override { machine.load_program(name); }

private:
    // Held by reference, not owned, so the machine must outlive this object.
    Machine& machine;
};
