/*
 * Builds the assembler's register and instruction tables and answers whether a token is a mnemonic
 * or a register. Instructions are found by scanning an array of packed keys that runs parallel to
 * the instruction table, registers by indexing an array with the token's second character.
 */
#include "assembler.h"

namespace tavika {

RegTable Assembler::build_reg_table()
{
    RegTable table;
    const std::string digits = "0123456789abcdef";
    for (int number = 0; number < 16; ++number)
        table["r" + std::string(1, digits[number])] = number;
    return table;
}

OpTable Assembler::build_op_table()
{
    // An immediate form has the bits of its plain form with a 1 added, as in jmp 0101 and jmpi
    // 01011. The bits alone do not identify an entry: and, cp and nop share 1101 and differ in
    // their OpType.
    return {
        {"hlt", OpType::HALT, "0000"},   {"add", OpType::DST, "0001"},    {"sub", OpType::DST, "0010"},
        {"mul", OpType::DST, "0011"},    {"sys", OpType::SYS, "0100"},    {"jmp", OpType::JMP, "0101"},
        {"jmpi", OpType::JMPI, "01011"}, {"jp", OpType::JP, "0110"},      {"jpi", OpType::JPI, "01101"},
        {"djnz", OpType::DJNZ, "0111"},  {"djnzi", OpType::DJNZI, "01111"}, {"jlk", OpType::JLK, "1000"},
        {"jlki", OpType::JLKI, "10001"}, {"ld", OpType::LDA, "1001"},     {"ldi", OpType::LDI, "10011"},
        {"st", OpType::ST, "1010"},      {"sti", OpType::STI, "10101"},   {"lda", OpType::LDA, "1011"},
        {"ldai", OpType::LDI, "10111"},  {"xor", OpType::DST, "1100"},    {"and", OpType::DST, "1101"},
        {"cp", OpType::COPY, "1101"},    {"nop", OpType::NOOP, "1101"},   {"shr", OpType::SHR, "1110"},
        {"shri", OpType::SHRI, "11101"}, {"shl", OpType::SHL, "1111"},    {"shli", OpType::SHLI, "11111"},
        {"d", OpType::data, ""},         {"t", OpType::text, ""},         {"h", OpType::hex, ""},
    };
}

const OpEntry* Assembler::find_op(std::string_view instr) const
{
    const std::optional<std::uint64_t> key = packed_mnemonic(instr);
    if (!key)
        return nullptr;
    // Key i must belong to table entry i, so the two have to change together. The result points
    // into op_table_.
    for (std::size_t i = 0; i < op_keys_.size(); ++i)
        if (op_keys_[i] == *key && op_table_[i].instr.size() == instr.size())
            return &op_table_[i];
    return nullptr;
}

std::optional<int> Assembler::register_number(std::string_view token) const
{
    if (token.size() != 2 || token[0] != 'r')
        return std::nullopt;
    // The cast keeps a character above 127 from becoming a negative index; a negative entry means
    // no register.
    const int number = reg_by_character_[static_cast<unsigned char>(token[1])];
    return number < 0 ? std::nullopt : std::optional<int>(number);
}

}  // namespace tavika
