// The sixteen instructions: each handler shows its description and, in execute mode, carries
// the instruction out and returns the break result of its register write.

#include "machine/machine.h"

namespace {

QString regName(int n) { return QStringLiteral("REG-") + QString::number(n, 16).toUpper(); }

// In address-taking instructions the top bit of the first operand nibble selects the indexed form.
bool isIndexed(int nib0) { return nib0 >= 8; }

// The other three bits name the register, so these instructions reach only REG-0 to REG-7: nibble
// B means indexed with REG-3.
int destination(int nib0) { return isIndexed(nib0) ? nib0 - 8 : nib0; }

} // namespace

// The position in the table is the opcode, the top four bits of a word, so reordering the entries
// changes the machine's encoding.
const std::array<Machine::Handler, 16> Machine::code = {
    &Machine::hlt, &Machine::add, &Machine::sub,  &Machine::mul, &Machine::sys_call, &Machine::jmp,
    &Machine::jp,  &Machine::djnz, &Machine::jlk, &Machine::ld,  &Machine::st,       &Machine::lda,
    &Machine::_xor, &Machine::_and, &Machine::shr, &Machine::shl,
};

// Carries out the word in the instruction register. A handler with no register write to report
// gives Nothing; otherwise the write's result decides, true for Continue and false for Break.
Machine::Result Machine::decode_ir()
{
    const int word = ir->get_bits();
    // Answered before the table is used, so executing a zero word does not run hlt.
    if (word == 0)
        return Result::Halt;
    const int opcode = word >> 12;
    // Words 0x0001 to 0x0FFF: the halt opcode with operand bits set.
    if (opcode == 0) {
        message.prompt(QStringLiteral("Illegal Instruction"));
        return Result::Continue;
    }
    // 0x1234 calls add with 2, 3 and 4: REG-2 receives REG-3 plus REG-4.
    const std::optional<bool> result = (this->*code[opcode])((word >> 8) & 15, (word >> 4) & 15, word & 15, false);
    if (!result)
        return Result::Nothing;
    return *result ? Result::Continue : Result::Break;
}

// Shows what the word at an address would do without executing it, and returns the cell's
// breakset; a cell with no readable word or an illegal one gives true.
bool Machine::decode_ram(int address)
{
    const std::optional<int> word = cellWord(address);
    if (!word || ((*word >> 12) == 0 && *word != 0)) {
        message.prompt(QStringLiteral("Illegal Instruction"));
        return true;
    }
    (this->*code[*word >> 12])((*word >> 8) & 15, (*word >> 4) & 15, *word & 15, true);
    return memory[address]->breakset;
}

// Describes a word typed as hex text. The description travels through the shared message, so
// whatever was shown there before is replaced.
QString Machine::show_hint(const QString& text)
{
    bool ok = false;
    const int word = text.toInt(&ok, 16);
    if (!ok || word < 0 || word > 0xFFFF)
        message.prompt(QStringLiteral("Illegal Instruction"));
    else
        (this->*code[word >> 12])((word >> 8) & 15, (word >> 4) & 15, word & 15, true);
    return message.text();
}

// The address an address-taking instruction works on: its low byte in the direct form, the
// sum of two registers (taken before anything is written) in the indexed form.
int Machine::indexed_or_direct(int nib0, int nib1, int nib2) const
{
    // The sum wraps within 256 addresses: 0xF0 + 0x20 gives 0x10.
    if (isIndexed(nib0))
        return (r[nib1]->get_bits() + r[nib2]->get_bits()) & 0xFF;
    // Nibbles 3 and C give 0x3C.
    return nib1 * 16 + nib2;
}

QString Machine::indexed_suffix(int nib0, int nib1, int nib2) const
{
    if (!isIndexed(nib0))
        return QString();
    return QStringLiteral(" (%1 + %2)").arg(regName(nib1), regName(nib2));
}

// Unpacks the operands for every address-taking handler: nibbles 9, 2, 3 give REG-1, the address
// REG-2 + REG-3, and its text. As the address is a copy, a handler may then overwrite a register
// that was part of the sum.
Machine::Addressed Machine::addressed(int nib0, int nib1, int nib2) const
{
    const int a = indexed_or_direct(nib0, nib1, nib2);
    return {destination(nib0), a, address_name(a) + indexed_suffix(nib0, nib1, nib2)};
}

// Passes on what set_bits returns, which decode_ir turns into Continue or Break.
std::optional<bool> Machine::writeRegister(int n, int value) { return r[n]->set_bits(value); }

// The jump handlers move the program counter only through here, so that jumped is set along with
// it.
void Machine::jump(int address)
{
    place_pc(address);
    jumped = true;
}

// Ignores the hint flag: stopRunStepKey is called even when the word is only being described.
std::optional<bool> Machine::hlt(int, int, int, bool)
{
    message.prompt(QStringLiteral("Halt"));
    stopRunStepKey();
    return std::nullopt;
}

std::optional<bool> Machine::add(int d, int s, int t, bool hint)
{
    message.prompt(QStringLiteral("Add %1 to %2 and store in %3").arg(regName(t), regName(s), regName(d)));
    if (hint)
        return std::nullopt;
    // Carry is dropped: 0xFFFF + 2 stores 1.
    return writeRegister(d, (r[s]->get_bits() + r[t]->get_bits()) & 0xFFFF);
}

std::optional<bool> Machine::sub(int d, int s, int t, bool hint)
{
    message.prompt(QStringLiteral("Subtract %1 from %2 and store in %3").arg(regName(t), regName(s), regName(d)));
    if (hint)
        return std::nullopt;
    // A negative difference wraps: 0 - 1 stores 0xFFFF.
    return writeRegister(d, (r[s]->get_bits() - r[t]->get_bits()) & 0xFFFF);
}

std::optional<bool> Machine::mul(int d, int s, int t, bool hint)
{
    message.prompt(QStringLiteral("Multiply %1 by %2 and store in %3").arg(regName(t), regName(s), regName(d)));
    if (hint)
        return std::nullopt;
    // Unsigned because 0xFFFF * 0xFFFF = 0xFFFE0001 does not fit a signed 32-bit int; its low
    // word, 0x0001, is what is stored.
    const unsigned product = static_cast<unsigned>(r[s]->get_bits()) * static_cast<unsigned>(r[t]->get_bits());
    return writeRegister(d, static_cast<int>(product & 0xFFFF));
}

std::optional<bool> Machine::sys_call(int nib0, int nib1, int nib2, bool hint)
{
    // With no handler installed the call does nothing, and the message keeps its earlier text.
    if (!sys)
        return std::nullopt;
    // The nibbles go on undecoded, and the handler must itself respect the hint flag.
    return sys(nib0, nib1, nib2, hint);
}

std::optional<bool> Machine::jmp(int nib0, int s, int t, bool hint)
{
    const auto [d, a, where] = addressed(nib0, s, t);
    message.prompt(QStringLiteral("Jump to address %1").arg(where));
    if (!hint)
        jump(a);
    return std::nullopt;
}

std::optional<bool> Machine::jp(int nib0, int s, int t, bool hint)
{
    const auto [d, a, where] = addressed(nib0, s, t);
    message.prompt(QStringLiteral("Jump to address %1 if %2 is greater than zero").arg(where, regName(d)));
    if (hint)
        return std::nullopt;
    const int value = r[d]->get_bits();
    // Registers hold unsigned words, so the sign is tested by its bit: 1 to 0x7FFF jump, while 0
    // and 0x8000 to 0xFFFF do not.
    if (value != 0 && (value & 0x8000) == 0)
        jump(a);
    return std::nullopt;
}

std::optional<bool> Machine::djnz(int nib0, int s, int t, bool hint)
{
    const auto [d, a, where] = addressed(nib0, s, t);
    message.prompt(QStringLiteral("Subtract 1 from %1 : if not zero, Jump to address %2").arg(regName(d), where));
    if (hint)
        return std::nullopt;
    // A register holding 0 wraps to 0xFFFF and so jumps. The result of the write is kept and
    // returned whether or not the jump is taken.
    const bool result = r[d]->set_bits((r[d]->get_bits() - 1) & 0xFFFF);
    if (r[d]->get_bits() != 0)
        jump(a);
    return result;
}

std::optional<bool> Machine::jlk(int nib0, int s, int t, bool hint)
{
    const auto [d, a, where] = addressed(nib0, s, t);
    message.prompt(QStringLiteral("Store next address in %1 : Jump to address %2").arg(regName(d), where));
    if (hint)
        return std::nullopt;
    // Must come before the jump, which replaces the program counter. That still holds this
    // instruction's own address: a jlk at 0x20 stores 0x21.
    const bool result = r[d]->set_bits(pc->get_bits() + 1);
    jump(a);
    return result;
}

std::optional<bool> Machine::ld(int nib0, int s, int t, bool hint)
{
    const auto [d, a, where] = addressed(nib0, s, t);
    message.prompt(QStringLiteral("Load %1 with contents of address %2").arg(regName(d), where));
    if (hint)
        return std::nullopt;
    return writeRegister(d, cell_value(a));
}

std::optional<bool> Machine::st(int nib0, int s, int t, bool hint)
{
    const auto [d, a, where] = addressed(nib0, s, t);
    message.prompt(QStringLiteral("Store %1 to memory location %2").arg(regName(d), where));
    // Cells take their data as text, so 0x2A is written as 002A. No register is written, so there
    // is no break result to return.
    if (!hint)
        memory[a]->set_data(QStringLiteral("%1").arg(r[d]->get_bits(), 4, 16, QLatin1Char('0')).toUpper());
    return std::nullopt;
}

std::optional<bool> Machine::lda(int nib0, int s, int t, bool hint)
{
    const auto [d, a, where] = addressed(nib0, s, t);
    // Only the indexed form says "address".
    message.prompt((isIndexed(nib0) ? QStringLiteral("Load %1 with address %2") : QStringLiteral("Load %1 with %2"))
                       .arg(regName(d), where));
    if (hint)
        return std::nullopt;
    // Stores the address itself, without reading memory, so the value is at most 0xFF.
    return writeRegister(d, a);
}

std::optional<bool> Machine::_xor(int d, int s, int t, bool hint)
{
    message.prompt(
        QStringLiteral("Exclusive or %1 with %2 and store in %3").arg(regName(t), regName(s), regName(d)));
    if (hint)
        return std::nullopt;
    // Two words of sixteen bits cannot give more than sixteen, so no mask is needed.
    return writeRegister(d, r[s]->get_bits() ^ r[t]->get_bits());
}

std::optional<bool> Machine::_and(int d, int s, int t, bool hint)
{
    // A word combined with itself is unchanged, so equal sources make this a copy, and a register
    // copied to itself a no-op. Only the text differs: the write below still takes place, and its
    // break result still counts.
    if (s == t && t == d)
        message.prompt(QStringLiteral("No-Op"));
    else if (s == t)
        message.prompt(QStringLiteral("Copy %1 to %2").arg(regName(s), regName(d)));
    else
        message.prompt(QStringLiteral("And %1 with %2 and store in %3").arg(regName(t), regName(s), regName(d)));
    if (hint)
        return std::nullopt;
    return writeRegister(d, r[s]->get_bits() & r[t]->get_bits());
}

std::optional<bool> Machine::shr(int nib0, int s, int t, bool hint)
{
    const auto [d, a, where] = addressed(nib0, s, t);
    message.prompt(QStringLiteral("Shift %1 right by %2").arg(regName(d), where));
    if (hint)
        return std::nullopt;
    // The address serves as the count and can reach 255, more than an int can be shifted by.
    // Stopping at 15 changes nothing, since by then only copies of the sign bit are left.
    const int count = std::min(a, 15);
    const int value = r[d]->get_bits();
    int shifted = value >> count;
    // The shift brought in zeros; for a negative word they become ones: 0x8000 by 4 gives 0x0800,
    // then 0xF800.
    if (value >= 0x8000)
        shifted |= (0xFFFF << (16 - count)) & 0xFFFF; // sign fill
    return writeRegister(d, shifted);
}

std::optional<bool> Machine::shl(int nib0, int s, int t, bool hint)
{
    const auto [d, a, where] = addressed(nib0, s, t);
    message.prompt(QStringLiteral("Shift %1 left by %2").arg(regName(d), where));
    if (hint)
        return std::nullopt;
    const int value = r[d]->get_bits();
    // From 16 on every bit has left the word, and a count of 32 or more would be undefined for an
    // int. Below that the mask drops what moves out: 0x8001 by 1 gives 0x0002.
    return writeRegister(d, a >= 16 ? 0 : (value << a) & 0xFFFF);
}
