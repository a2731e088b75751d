#include "core/machine.h"

#include <utility>

Machine::Machine(MachineHost& host_, std::filesystem::path workingDir) : host(host_), folder(std::move(workingDir)) {}

void Machine::setSwitches(SwitchPort* s) { switches = s; }

void Machine::setObserver(MachineObserver* o) { observer = o; }

void Machine::setSystem(SystemPort* s) { system = s; }

std::string Machine::operTitle() const
{
    if (!countersTitled)
        return "OPER";
    return "Instructions:" + std::to_string(runs) + " Jumps:" + std::to_string(jumps);
}

std::string Machine::message() const
{
    switch (line.kind) {
    case Message::Kind::running:
        return "Running";
    case Message::Kind::word:
        return describe(line.word, line.indexed, names, system);
    case Message::Kind::text:
        break;
    }
    return line.text;
}

std::string Machine::address_name(int address) const { return addressName(address, names); }

bool Machine::setRegister(int n, long long value)
{
    if (value < 0)
        value += 65536;
    // A value wider than the register keeps its most significant sixteen digits, as a row of
    // lamps shows the first digits of a number too long for it.
    while (value > 0xFFFF)
        value >>= 1;
    return writeRegister(n, static_cast<Word>(value));
}

void Machine::store(int address, Word word, bool shown)
{
    Cell& target = memory[static_cast<std::size_t>(address)];
    if (steps.enabled())
        steps.record({StepHistory::Change::Kind::cell, static_cast<std::uint8_t>(address), target.word, word,
                      target.shown, shown});
    target.word = word;
    target.shown = shown;
    if (checks)
        checks->cellsWritten.set(static_cast<std::size_t>(address), shown);
    if (observer)
        observer->cellChanged(address);
}

// From outside a program (a tape load, a runner placing words): a read that waits is taken
// back first, as memory changes under it.
void Machine::storeWord(int address, Word word)
{
    cancelInput();
    store(address, word, true);
}

void Machine::rewrite_cell(int address, Word word)
{
    cancelInput();
    resetHistory();
    storeWord(address, word);
    if (address == pcCell)
        fetch();
}

void Machine::setBreakMark(int address, bool on)
{
    memory[static_cast<std::size_t>(address)].breakset = on;
    if (observer)
        observer->cellChanged(address);
}

void Machine::setWatchMark(int address, bool on)
{
    bool& watched = memory[static_cast<std::size_t>(address)].watched;
    if (watched != on)
        watchCount += on ? 1 : -1;
    watched = on;
    if (observer)
        observer->cellChanged(address);
}

void Machine::movePc(int address)
{
    cancelInput();
    resetHistory();
    place_pc(address);
    fetch();
    decode_ram(address); // its memory break mark is of no interest here
}

Machine::Result Machine::loadInstruction(Word word)
{
    cancelInput();
    resetHistory();
    instruction = word;
    if (observer)
        observer->instructionChanged();
    const Result result = decode_ir(); // executed at once; the program counter does not advance
    if (result == Result::Waits)
        beginWait(Start::key, runs, countersTitled);
    return result;
}

void Machine::loadRegister(int n, Word word)
{
    cancelInput();
    resetHistory();
    setRegister(n, word);
}

void Machine::prompt(std::string_view text)
{
    if (isRunning) {
        if (line.kind == Message::Kind::running)
            return;
        line.kind = Message::Kind::running;
    } else {
        line.kind = Message::Kind::text;
        line.text.assign(text);
    }
    if (observer)
        observer->messageChanged();
}

void Machine::describeStopped(Word word)
{
    const int opcode = word >> 12;
    // A call to the devices with no description leaves the line as it was.
    if (opcode == 4 && (!system || !system->describes((word >> 8) & 15, (word >> 4) & 15, word & 15)))
        return;
    if (isRunning) {
        prompt({});
        return;
    }
    line.kind = Message::Kind::word;
    line.word = word;
    line.indexed = indexedAddress(word);
    if (observer)
        observer->messageChanged();
}

void Machine::setMessageColour(std::string_view colour)
{
    colourPassing = colour != normalColour;
    if (shownColour == colour)
        return;
    shownColour.assign(colour);
    if (observer)
        observer->messageChanged();
}

// Called on every step and tick: free when the line already has its normal colour.
void Machine::restoreMessageColour()
{
    if (colourPassing)
        setMessageColour(normalColour);
}

void Machine::setNormalColour(std::string_view colour)
{
    normalColour.assign(colour);
    colourPassing = true; // until the line is told to take it
}

void Machine::setLabel(int address, std::string label)
{
    names[address] = std::move(label);
    if (observer)
        observer->messageChanged();
}

void Machine::resetHistory()
{
    if (steps.enabled() && steps.size() > 0) {
        steps.clear();
        if (observer)
            observer->historyReset();
    }
}
