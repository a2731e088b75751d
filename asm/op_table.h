#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavika {

// The encoding types of the mnemonic table.
enum class OpType {
    HALT, DST, SYS, JMP, JMPI, JP, JPI, DJNZ, DJNZI, JLK, JLKI, LDA, LDI, ST, STI,
    COPY, NOOP, SHR, SHRI, SHL, SHLI, data, text, hex
};

// One mnemonic: its name, encoding type and opcode bits ("" for the pseudo-instructions).
struct OpEntry {
    std::string instr;
    OpType type;
    std::string opcode;
};

using OpTable = std::vector<OpEntry>;

// A mnemonic's characters packed into one number for a quick look-up (texts of different
// lengths can pack alike, so the length is compared too); nothing for a text longer than
// eight characters.
std::optional<std::uint64_t> packed_mnemonic(std::string_view instr);

// How an operand is read when the word is built.
enum class Reading {
    decimal,         // a decimal number (a "$" operand is already one)
    hex_digits,      // the operand's text as hex digits (t and h)
    dollar_or_decimal  // hex after "$" when the text holds one, else decimal (the st address)
};

// One field of the word: which operand goes there and at what place.
struct FieldUse {
    int operand;
    unsigned place;
    bool low_three_bits;  // the "& 7" that keeps bit 11 as the opcode sets it
    Reading reading;
};

// What a type does with its operands.
struct TypeRule {
    std::optional<int> limit;  // operands allowed; none means the surplus is ignored
    std::vector<FieldUse> fields;
};

const TypeRule& type_rule(OpType type);

// The opcode bits moved to the top of the word: four digits fill bits 15-12, five
// digits (the indexed forms) bits 15-11.
unsigned opcode_bits(const std::string& opcode);

}  // namespace tavika
