/*
 * Supplies the numbers an instruction word is built from: where each operand goes for a given
 * encoding type, the opcode's bits at the top, and one number for a mnemonic's characters. The
 * rules are written as a map, then laid out once in a vector indexed by the enum's value, from
 * which type_rule hands out references. The three public functions do not depend on each other and
 * need no set order.
 */
#include "op_table.h"

#include <map>

namespace tavika {

namespace {

constexpr Reading dec = Reading::decimal;

// The register is cut to three bits: 9 gives 9 & 7 = 1 and fills the 0x100 place with 1.
TypeRule direct_register_and_address()
{
    return {2, {{0, 0x100, true, dec}, {1, 1, false, dec}}};
}

TypeRule indexed_three_registers(std::optional<int> limit)
{
    return {limit, {{0, 0x100, true, dec}, {1, 0x10, false, dec}, {2, 1, false, dec}}};
}

std::map<OpType, TypeRule> make_rules()
{
    const TypeRule three_registers{std::nullopt, {{0, 0x100, false, dec}, {1, 0x10, false, dec}, {2, 1, false, dec}}};
    return {
        {OpType::HALT, {0, {}}},
        {OpType::NOOP, {0, {}}},
        {OpType::DST, three_registers},
        {OpType::SYS, {1, {{0, 1, false, dec}}}},
        {OpType::JMP, {1, {{0, 1, false, dec}}}},
        {OpType::JMPI, {2, {{0, 0x10, false, dec}, {1, 1, false, dec}}}},
        {OpType::JP, direct_register_and_address()},
        {OpType::DJNZ, direct_register_and_address()},
        {OpType::JLK, direct_register_and_address()},
        {OpType::LDA, direct_register_and_address()},
        {OpType::SHR, direct_register_and_address()},
        {OpType::SHL, direct_register_and_address()},
        {OpType::JPI, indexed_three_registers(3)},
        {OpType::DJNZI, indexed_three_registers(std::nullopt)},
        {OpType::JLKI, indexed_three_registers(std::nullopt)},
        {OpType::LDI, indexed_three_registers(std::nullopt)},
        {OpType::SHRI, indexed_three_registers(std::nullopt)},
        {OpType::SHLI, indexed_three_registers(std::nullopt)},
        // st names its address first and its register unmasked, so r8-rf give the indexed store.
        {OpType::ST, {2, {{1, 0x100, false, dec}, {0, 1, false, Reading::dollar_or_decimal}}}},
        {OpType::STI, {std::nullopt, {{2, 0x100, true, dec}, {0, 0x10, false, dec}, {1, 1, false, dec}}}},
        // cp is an and of a register with itself.
        {OpType::COPY, {std::nullopt, {{0, 0x100, false, dec}, {1, 0x10, false, dec}, {1, 1, false, dec}}}},
        {OpType::data, {std::nullopt, {{0, 1, false, dec}}}},
        {OpType::text, {std::nullopt, {{0, 1, false, Reading::hex_digits}}}},
        {OpType::hex, {std::nullopt, {{0, 1, false, Reading::hex_digits}}}},
    };
}

}  // namespace

const TypeRule& type_rule(OpType type)
{
    // Asked for every statement: the rules are laid out by type once.
    static const std::vector<TypeRule> rules = [] {
        std::vector<TypeRule> by_type;
        for (auto& [rule_type, rule] : make_rules()) {
            const auto index = static_cast<std::size_t>(rule_type);
            // A type missing from the map but below its highest one gets a default rule, without
            // fields or limit, and no error.
            if (by_type.size() <= index)
                by_type.resize(index + 1);
            by_type[index] = rule;
        }
        return by_type;
    }();
    // The vector never changes once built, so callers may keep the reference; a type beyond its
    // end throws std::out_of_range.
    return rules.at(static_cast<std::size_t>(type));
}

std::optional<std::uint64_t> packed_mnemonic(std::string_view instr)
{
    if (instr.empty() || instr.size() > 8)
        return std::nullopt;
    std::uint64_t key = 0;
    // "jp" packs to 0x6A70. The cast stops a negative char from setting all the higher bits.
    for (const char c : instr)
        key = key << 8 | static_cast<unsigned char>(c);
    return key;
}

unsigned opcode_bits(const std::string& opcode)
{
    if (opcode.empty())
        return 0;
    unsigned bits = 0;
    for (char c : opcode)
        bits = bits * 2 + (c == '1' ? 1 : 0);
    // "1001" is 9, shifted by 12 to 0x9000; "10011" is 19, shifted by 11 to 0x9800. More than 16
    // digits would make the shift count wrap.
    return bits << (16 - opcode.size());
}

}  // namespace tavika
