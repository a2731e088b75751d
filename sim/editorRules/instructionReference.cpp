/*
 * Writes the reference text in two passes: one over the assembler's own mnemonic table, one over
 * the sixteen values of a sys code's last digit. For each mnemonic an example statement and its
 * word are built together from the assembler's field rules, so that the text and the number agree.
 * The effect comes from the typing hints or a fixed phrase, and the closing sentence from the
 * machine or, for sys, from the caller's description function. Nothing is kept between calls.
 */
#include "editorRules/instructionReference.h"

#include "core/machine.h"
#include "editorRules/hintTables.h"
#include "assembler.h"
#include "operand_warnings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

// The example operands: registers 1, 2 and 3 in the d, s and t places, the address 10 (hex)
// and the sys code 102 (write REG-1 to the console).
constexpr std::array<int, 3> exampleRegisters = {1, 2, 3};
constexpr int exampleAddress = 0x10;
constexpr int exampleSysCode = 0x102;

// `width` is a least width, filled with zeros: 0x10 with width 2 gives "10", 5 with width 4 gives
// "0005". The buffer has room for seven digits and the end mark, and `snprintf` cuts anything
// longer; the callers here pass at most a 16-bit word.
std::string hex(unsigned value, int width)
{
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", width, value);
    return text;
}

std::string registerName(int number)
{
    // The register number is one hex digit, so 10 is written "ra"; the mask keeps the index inside
    // the sixteen digits.
    return std::string("r") + "0123456789abcdef"[number & 0xF];
}

// The name of an operand as the hints write them, by the place of its first field.
std::string operandName(tavika::FieldRole role, const tavika::FieldUse& field)
{
    switch (role) {
    case tavika::FieldRole::address:
        return "aa";
    case tavika::FieldRole::sys_code:
        return "code";
    case tavika::FieldRole::value:
        return "value";
    default:
        // A register's name follows from its place in the word: a weight of 0x100 is the d field,
        // 0x10 the s field, and anything else counts as t.
        return field.place == 0x100 ? "rd" : field.place == 0x10 ? "rs" : "rt";
    }
}

struct Example {
    std::vector<std::string> operands; // as the statement names them, in order
    std::vector<std::string> written;  // the example's operands, in order
    unsigned word = 0;
};

// Walks the type's fields, fixing each operand's name, text and value at the first field that uses
// it, and adds every field's share to the opcode bits. With register fields at the places 0x100,
// 0x10 and 1, the example registers add 1 * 0x100 + 2 * 0x10 + 3 = 0x123.
Example exampleOf(const tavika::OpEntry& entry)
{
    const tavika::TypeRule& rule = tavika::type_rule(entry.type);
    Example example;
    example.word = tavika::opcode_bits(entry.opcode);
    // Runs beside `operands` and `written`; -1 marks an operand that no field has set yet.
    std::vector<int> values;
    for (const tavika::FieldUse& field : rule.fields) {
        const auto index = static_cast<std::size_t>(field.operand);
        // Fields need not come in operand order, so the lists grow to the highest operand met so
        // far.
        if (example.operands.size() <= index) {
            example.operands.resize(index + 1);
            example.written.resize(index + 1);
            values.resize(index + 1, -1);
        }
        const tavika::FieldRole role = tavika::field_role(entry.type, rule, field);
        // One operand may feed several fields. The first names it and chooses its value; later
        // ones reuse that value, so the written statement has it once while the word has it in
        // each place.
        if (values[index] < 0) {
            example.operands[index] = operandName(role, field);
            switch (role) {
            case tavika::FieldRole::address:
                values[index] = exampleAddress;
                example.written[index] = "$" + hex(exampleAddress, 2);
                break;
            case tavika::FieldRole::sys_code:
                values[index] = exampleSysCode;
                example.written[index] = "$" + hex(exampleSysCode, 3);
                break;
            case tavika::FieldRole::value:
                values[index] = 0x4869;
                // Both texts stand for the same word: a data operand is read as decimal unless it
                // has a $, and 18537 is 0x4869, while the others are read as hex digits.
                example.written[index] = entry.type == tavika::OpType::data ? "18537" : "4869";
                break;
            default: {
                const int number = exampleRegisters[field.place == 0x100 ? 0 : field.place == 0x10 ? 1 : 2];
                values[index] = number;
                example.written[index] = registerName(number);
            }
            }
        }
        // Such a field takes the operand modulo 8: register 9 would go in as 1. The example
        // registers 1 to 3 pass unchanged.
        const int value = field.low_three_bits ? values[index] & 7 : values[index];
        example.word += static_cast<unsigned>(value) * field.place;
    }
    // Keeps the sum to the machine's 16-bit word, which is printed as four digits.
    example.word &= 0xFFFF;
    return example;
}

std::string joined(const std::vector<std::string>& parts, const char* between)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : between) + parts[i];
    return text;
}

// Text already at or over `width` comes back whole, never cut.
std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// What a pseudo-instruction makes, as the assembler's guide says it.
std::string pseudoEffect(tavika::OpType type)
{
    switch (type) {
    case tavika::OpType::data:
        return "a data word, the number as written (decimal unless $ hex)";
    case tavika::OpType::text:
        return "a word of a text string, as four hex digits";
    default:
        return "a word, its operand read as hex digits";
    }
}

} // namespace

// `sysDescription` may be empty: the sys example then gets no sentence, and the second part is
// left with its heading alone.
std::string instructionReference(const SysDescription& sysDescription)
{
    const tavika::OpTable table = tavika::Assembler::build_op_table();
    std::string text =
        "INSTRUCTIONS\n"
        "rd, rs, rt: registers r0-rf (bits 11-8, 7-4, 3-0); aa: an address or count 00-FF (bits 7-0).\n"
        "Under each: an example, its word, and how the machine describes that word (an indexed\n"
        "form as if REG-2 and REG-3 held 2 and 3).\n\n";
    for (const tavika::OpEntry& entry : table) {
        const Example example = exampleOf(entry);
        const std::string operands = joined(example.operands, ", ");
        // The hint tables' keys end in a space, so the bare mnemonic would not be found.
        const auto effect = commands().find(entry.instr + ' ');
        std::string what;
        // An empty opcode marks a pseudo-instruction, and this is asked first. Mnemonics without a
        // hint fall through to the fixed phrases; one that fits none of these is listed with no
        // effect.
        if (entry.opcode.empty())
            what = pseudoEffect(entry.type);
        else if (effect != commands().end())
            what = effect->second;
        else if (entry.type == tavika::OpType::HALT)
            what = "stop the run";
        else if (entry.type == tavika::OpType::NOOP)
            what = "nothing (r[0] <- r[0] & r[0])";
        text += padded(entry.instr + (operands.empty() ? "" : " " + operands), 20) + what + '\n';
        const std::string statement = entry.instr + (example.written.empty() ? "" : " " + joined(example.written, ", "));
        text += "    " + padded(statement, 20) + hex(example.word, 4);
        if (!entry.opcode.empty()) {
            // The second argument is the sum of the example s and t registers, 2 + 3 = 5, which is
            // what the heading promises for the indexed forms.
            std::string sentence =
                Machine::describe(static_cast<Word>(example.word), exampleRegisters[1] + exampleRegisters[2], {}, nullptr);
            // For sys the caller's text takes the place of the machine's sentence. The fields are
            // cut from the finished word: low digits 102 give d = 1, s = 0, t = 2.
            if (entry.type == tavika::OpType::SYS)
                sentence = sysDescription ? sysDescription((example.word >> 8) & 0xF, (example.word >> 4) & 0xF,
                                                           example.word & 0xF)
                                          : std::string();
            if (!sentence.empty())
                text += "  " + sentence;
        }
        text += '\n';
    }

    text += "\nSYS FUNCTIONS\n"
            "sys $dst: t (the last digit) chooses the function, and for t = 3 and t = 9 s as well;\n"
            "d and s name registers. Shown with d = 1, and s = 2 where s names a register.\n\n";
    for (int t = 0; t < 16; ++t) {
        std::vector<int> subs;
        if (t == 3 || t == 9) {
            for (int s = 0; s < 16; ++s)
                subs.push_back(s);
        } else if (t == 5) {
            // The order puts the general case first: "sys $125", then "sys $115", where both
            // fields name register 1.
            subs = {2, 1}; // s other than d, and s equal to d
        } else if (sysDescription && sysDescription(1, 0, t) != sysDescription(1, 2, t)) {
            // Found by trial: if the description changes between s = 0 and s = 2, the function
            // uses s. Otherwise one line with s = 0 is enough.
            subs = {2}; // s names a register
        } else {
            subs = {0};
        }
        for (const int s : subs) {
            // A code without a description is left out, so unused codes among the sixteen s values
            // leave no blank lines.
            const std::string description = sysDescription ? sysDescription(1, s, t) : std::string();
            if (description.empty())
                continue;
            text += "sys $1" + hex(static_cast<unsigned>(s), 1) + hex(static_cast<unsigned>(t), 1) + "   " +
                    description + '\n';
        }
    }
    return text;
}
