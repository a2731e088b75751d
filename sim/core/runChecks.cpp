// The run-time checks: a student's common mistakes caught where they happen, on request only.

#include "core/machine.h"

namespace {

bool takesAddress(int opcode) { return (opcode >= 5 && opcode <= 11) || opcode >= 14; }

// The registers a word reads as it runs, one bit each. A call to the devices reads what its
// function needs, which only the devices know: it counts as reading none.
std::uint16_t registersRead(Word word)
{
    const int opcode = word >> 12, n0 = (word >> 8) & 15, s = (word >> 4) & 15, t = word & 15;
    const auto bit = [](int n) { return static_cast<std::uint16_t>(1u << n); };
    if (!takesAddress(opcode))
        return opcode == 0 || opcode == 4 ? 0 : static_cast<std::uint16_t>(bit(s) | bit(t));
    std::uint16_t read = n0 >= 8 ? static_cast<std::uint16_t>(bit(s) | bit(t)) : 0;
    const int d = n0 & 7;
    switch (opcode) {
    case 6:
    case 7:
    case 10:
    case 14:
    case 15:
        read |= bit(d);
        break;
    default:
        break;
    }
    return read;
}

} // namespace

void Machine::setRunChecks(bool on)
{
    if (!on) {
        checks.reset();
        return;
    }
    Checks now;
    for (int n = 0; n < registerCount; ++n)
        if (registers[static_cast<std::size_t>(n)] != 0)
            now.registersWritten |= static_cast<std::uint16_t>(1u << n);
    for (int a = 0; a < memorySize; ++a)
        now.cellsWritten.set(static_cast<std::size_t>(a), memory[static_cast<std::size_t>(a)].shown);
    checks = now;
}

std::optional<std::string> Machine::checkBefore()
{
    if (checks->passed == current) {
        checks->passed.reset();
        return std::nullopt;
    }
    checks->passed.reset();
    if (checks->data.test(static_cast<std::size_t>(current)))
        return "Check: running into data, the word at " + address_name(current) + " was stored by the program";
    const Word word = instruction;
    const std::uint16_t unread = static_cast<std::uint16_t>(registersRead(word) & ~checks->registersWritten);
    for (int n = 0; n < registerCount; ++n)
        if ((unread >> n) & 1)
            return "Check: REG-" + hexNumber(static_cast<unsigned>(n)) + " is read before anything wrote it";
    if (word >> 12 == 9) {
        const int n0 = (word >> 8) & 15;
        const int a = n0 >= 8 ? static_cast<int>((registers[static_cast<std::size_t>((word >> 4) & 15)]
                                                   + registers[static_cast<std::size_t>(word & 15)]) & 0xFF)
                              : word & 0xFF;
        if (!checks->cellsWritten.test(static_cast<std::size_t>(a)))
            return "Check: " + address_name(a) + " is read before anything wrote it";
    }
    return std::nullopt;
}

std::optional<std::string> Machine::checkJump() const
{
    if (checks->cellsWritten.test(static_cast<std::size_t>(current)))
        return std::nullopt;
    return "Check: jumped into " + address_name(current) + ", which the load left empty";
}

// The machine stands on the word the check is about, not executed; the next RUN lets it through.
void Machine::stopOnCheck(const std::string& sentence)
{
    checks->passed = current;
    setRunning(false);
    stopRunStepKey();
    prompt(sentence);
}
