/*
 * Keeps a machine's state in public fields, so that a test can set switches and the break pair
 * beforehand and read the effects afterwards. Register and memory writes keep the low 16 bits.
 * Callers must keep register numbers in 0 to 15 and addresses in 0 to 255, since both index the
 * arrays directly.
 */
#pragma once

#include "core/machineAccess.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A machine reduced to what the devices reach: sixteen registers with one armed break value,
// 256 cells, the message line's history, the switch rows and a record of the resets.
class FakeMachine : public MachineAccess {
public:
    int registerValue(int n) const override { return regs[n]; }
    // False means the armed break was met, but the value is stored all the same. The comparison
    // uses the stored 16 bits: with 5 armed, writing 0x10005 matches. With no `breakRegister` the
    // result is true.
    bool setRegister(int n, int value) override
    {
        regs[n] = value & 0xFFFF;
        ++registerWrites;
        return !(breakRegister == n && breakValue == regs[n]);
    }
    int memoryWord(int address) const override { return cells[address].value_or(0); }
    void storeWord(int address, int value) override { cells[address] = value & 0xFFFF; }
    void startNewHistory() override { ++historyStarts; }
    void movePc(int address) override { pc = address; }
    void prompt(const std::string& text) override { prompts.push_back(text); }
    bool isRunning() const override { return running; }
    int dataSwitches() const override { return data; }
    int addressSwitches() const override { return address; }
    SwitchPort::Position brkSlowPosition() const override { return brkSlow; }
    void clearMemory() override
    {
        cells.fill(std::nullopt);
        ++memoryClears;
    }
    void clearRegisters() override
    {
        // The armed break stays, and `registerWrites` does not count this.
        regs.fill(0);
        pc = 0;
        ++registerClears;
    }
    void loadProgram(const std::string&) override {}

    std::string lastPrompt() const { return prompts.empty() ? std::string() : prompts.back(); }

    std::array<int, 16> regs{};
    std::array<std::optional<int>, 256> cells{}; // nothing: never written since the last clear
    std::optional<int> breakRegister;
    int breakValue = 0;
    int registerWrites = 0;
    int pc = 0;
    std::vector<std::string> prompts;
    bool running = false;
    int data = 0;
    int address = 0;
    SwitchPort::Position brkSlow = SwitchPort::middle;
    int memoryClears = 0;
    int registerClears = 0;
    int historyStarts = 0;
};
