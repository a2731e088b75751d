// The sixteen instructions: what each word does and what it says. Executing builds no text;
// the sentence is written only when the message line is read.

#include "core/machine.h"

#include <algorithm>

namespace {

int opcodeOf(Word word) { return word >> 12; }
int nib0(Word word) { return (word >> 8) & 15; }
int nib1(Word word) { return (word >> 4) & 15; }
int nib2(Word word) { return word & 15; }
bool isIndexed(int n0) { return n0 >= 8; }
int destination(int n0) { return isIndexed(n0) ? n0 - 8 : n0; }

// The opcodes that take an address: 5 to 11, 14 and 15.
bool takesAddress(int opcode) { return (opcode >= 5 && opcode <= 11) || opcode >= 14; }

std::string regName(int n) { return "REG-" + hexNumber(static_cast<unsigned>(n)); }

} // namespace

std::string Machine::addressName(int address, const Labels& labels)
{
    std::string name = hexNumber(static_cast<unsigned>(address));
    if (const auto it = labels.find(address); it != labels.end())
        name += " [" + it->second + ']';
    return name;
}

int Machine::indexedAddress(Word word) const
{
    if (!takesAddress(opcodeOf(word)) || !isIndexed(nib0(word)))
        return 0;
    return (registers[static_cast<std::size_t>(nib1(word))] + registers[static_cast<std::size_t>(nib2(word))]) & 0xFF;
}

std::string Machine::describe(Word word, int indexed, const Labels& labels, const SystemPort* system)
{
    const int opcode = opcodeOf(word);
    const int n0 = nib0(word), s = nib1(word), t = nib2(word);
    if (opcode == 0)
        return "Halt";
    if (opcode == 4)
        return system ? system->describe(n0, s, t) : std::string();
    if (!takesAddress(opcode)) {
        const std::string d = regName(n0), rs = regName(s), rt = regName(t);
        switch (opcode) {
        case 1:
            return "Add " + rt + " to " + rs + " and store in " + d;
        case 2:
            return "Subtract " + rt + " from " + rs + " and store in " + d;
        case 3:
            return "Multiply " + rt + " by " + rs + " and store in " + d;
        case 12:
            return "Exclusive or " + rt + " with " + rs + " and store in " + d;
        default: // 13, and
            if (s == t && t == n0)
                return "No-Op";
            if (s == t)
                return "Copy " + rs + " to " + d;
            return "And " + rt + " with " + rs + " and store in " + d;
        }
    }
    const bool indexedForm = isIndexed(n0);
    const std::string d = regName(destination(n0));
    const int a = indexedForm ? indexed : s * 16 + t;
    std::string where = addressName(a, labels);
    if (indexedForm)
        where += " (" + regName(s) + " + " + regName(t) + ')';
    switch (opcode) {
    case 5:
        return "Jump to address " + where;
    case 6:
        return "Jump to address " + where + " if " + d + " is greater than zero";
    case 7:
        return "Subtract 1 from " + d + " : if not zero, Jump to address " + where;
    case 8:
        return "Store next address in " + d + " : Jump to address " + where;
    case 9:
        return "Load " + d + " with contents of address " + where;
    case 10:
        return "Store " + d + " to memory location " + where;
    case 11:
        // Only the indexed form says "address".
        return "Load " + d + (indexedForm ? " with address " : " with ") + where;
    case 14:
        return "Shift " + d + " right by " + where;
    default: // 15
        return "Shift " + d + " left by " + where;
    }
}

std::optional<bool> Machine::callSystem(int d, int s, int t)
{
    if (!system)
        return std::nullopt;
    const SystemPort::Outcome outcome = system->execute(d, s, t);
    if (std::holds_alternative<SystemPort::NeedsInput>(outcome)) {
        inputAsked = true;
        return std::nullopt;
    }
    return std::get<std::optional<bool>>(outcome);
}

Machine::Result Machine::decode_ir()
{
    const Word word = instruction;
    if (word == 0)
        return Result::Halt;
    if (opcodeOf(word) == 0) {
        prompt("Illegal Instruction");
        return Result::Continue;
    }
    describeWord(word);
    const std::optional<bool> result = execute(word);
    if (inputAsked) {
        inputAsked = false;
        return Result::Waits;
    }
    if (!result)
        return Result::Nothing;
    return *result ? Result::Continue : Result::Break;
}

bool Machine::decode_ram(int address)
{
    const Cell& target = memory[static_cast<std::size_t>(address)];
    const Word word = target.word;
    if (opcodeOf(word) == 0 && word != 0) {
        prompt("Illegal Instruction");
        return true;
    }
    describeWord(word);
    if (word == 0)
        stopRunStepKey(); // describing a halt ends a run at its next tick
    return target.breakset;
}

std::string Machine::show_hint(Word word)
{
    describeWord(word);
    if (opcodeOf(word) == 0)
        stopRunStepKey();
    return message();
}

// Inlined where it is called: the run of ticks spends most of its time here.
template <bool quiet>
[[gnu::always_inline]] inline std::optional<bool> Machine::execute(Word word)
{
    const int n0 = nib0(word), s = nib1(word), t = nib2(word);
    const auto r = [this](int n) { return static_cast<unsigned>(registers[static_cast<std::size_t>(n)]); };
    const int opcode = opcodeOf(word);
    if (!takesAddress(opcode)) {
        switch (opcode) {
        case 1:
            return writeRegister<quiet>(n0, static_cast<Word>(r(s) + r(t)));
        case 2:
            return writeRegister<quiet>(n0, static_cast<Word>(r(s) - r(t)));
        case 3:
            return writeRegister<quiet>(n0, static_cast<Word>(r(s) * r(t)));
        case 4:
            return callSystem(n0, s, t);
        case 12:
            return writeRegister<quiet>(n0, static_cast<Word>(r(s) ^ r(t)));
        case 13:
            return writeRegister<quiet>(n0, static_cast<Word>(r(s) & r(t)));
        default:
            return std::nullopt; // opcode 0 never comes here
        }
    }
    // The indexed address is taken before anything is written, so a djnz or jlk whose d is
    // one of its index registers jumps by the old value.
    const int d = destination(n0);
    const int a = isIndexed(n0) ? static_cast<int>((r(s) + r(t)) & 0xFF) : s * 16 + t;
    switch (opcode) {
    case 5:
        jump<quiet>(a);
        return std::nullopt;
    case 6: {
        const unsigned value = r(d);
        if (value != 0 && (value & 0x8000) == 0)
            jump<quiet>(a);
        return std::nullopt;
    }
    case 7: {
        const bool result = writeRegister<quiet>(d, static_cast<Word>(r(d) - 1));
        if (r(d) != 0)
            jump<quiet>(a);
        return result;
    }
    case 8: {
        const bool result = writeRegister<quiet>(d, static_cast<Word>(programCounter + 1));
        jump<quiet>(a);
        return result;
    }
    case 9:
        return writeRegister<quiet>(d, memory[static_cast<std::size_t>(a)].word);
    case 10:
        storeShown<quiet>(a, static_cast<Word>(r(d)));
        return std::nullopt;
    case 11:
        return writeRegister<quiet>(d, static_cast<Word>(a));
    case 14: {
        const int count = std::min(a, 15);
        const unsigned value = r(d);
        unsigned shifted = value >> count;
        if (value >= 0x8000)
            shifted |= (0xFFFFu << (16 - count)) & 0xFFFF; // sign fill
        return writeRegister<quiet>(d, static_cast<Word>(shifted));
    }
    default: // 15
        return writeRegister<quiet>(d, static_cast<Word>(a >= 16 ? 0 : r(d) << a));
    }
}

// The short way is taken only where it cannot differ from tick(): no view, history, watched
// cell, check or run-to stop to tell, the RUN key held down, no break lamps to put out before
// each step, the message line saying "Running" in its usual colour.
bool Machine::quietTicks(SwitchPort::Position brkSlow) const
{
    return !observer && !steps.enabled() && !returns && !runToAddress && watchCount == 0 && !checks && runStepState() == SwitchPort::down
        && !(brkSlow != SwitchPort::up && break_armed()) && line.kind == Message::Kind::running && !colourPassing;
}

long long Machine::runTicks(long long most)
{
    long long done = 0;
    while (done < most && isRunning && !waiting) {
        const SwitchPort::Position brkSlow = brkSlowState();
        // A halt or an illegal word goes the ordinary way, as does everything when the short
        // way could differ.
        if (opcodeOf(instruction) == 0 || !quietTicks(brkSlow)) {
            const Word word = instruction;
            ++done;
            if (!tick() || opcodeOf(word) == 4)
                return done;
            continue;
        }
        tickDelay = brkSlow == SwitchPort::down ? slowSpeed : fullSpeed;
        // The ticks the host's clock has nothing due in are handed to it at once: before a
        // call to the devices, which may read the time, and whenever the short way is left.
        struct ClockDebt {
            MachineHost& host;
            long long ticks = 0;
            void settle()
            {
                if (ticks > 0)
                    host.passClock(ticks);
                ticks = 0;
            }
            ~ClockDebt() { settle(); }
        } owed{host};
        long long idle = host.idleClockTicks();
        // tick() for plain instructions and calls to the devices, with what the conditions
        // above make idle left out. A call to the devices ends the run of ticks.
        while (done < most) {
            const Word word = instruction;
            const int opcode = opcodeOf(word);
            if (opcode == 0)
                break;
            const bool device = opcode == 4;
            if (device)
                owed.settle();
            ++done;
            ++runs;
            const bool titled = countersTitled;
            countersTitled = true;
            const std::optional<bool> result = device ? execute(word) : execute<true>(word);
            if (device && inputAsked) {
                inputAsked = false;
                beginWait(Start::run, runs - 1, titled);
                return done;
            }
            if (result && !*result) {
                stopOnBreak();
                return done;
            }
            inc_pc<true>();
            if (!device && idle > 0) {
                --idle;
                ++owed.ticks;
            } else {
                owed.settle();
                host.checkClock();
                idle = device ? 0 : host.idleClockTicks();
            }
            // The devices may have changed the message line, its colour and the run: the rest
            // of the tick is done as tick() does it.
            if (device)
                restoreMessageColour();
            fetch<true>();
            // While a run shows "Running", describing a plain word without a break mark does
            // nothing: only a halt, an illegal word or a mark needs decode_ram.
            const Cell& next = memory[static_cast<std::size_t>(current)];
            if ((device || next.breakset || opcodeOf(next.word) == 0) && decode_ram(current)) {
                stopBeforeNext();
                return done;
            }
            if (device)
                return done;
        }
    }
    return done;
}
