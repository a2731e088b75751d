/*
 * Checks operand values against the fields they go into, and turns an instruction word back into
 * source form so that a warning can show what the machine will read. Both directions rest on the
 * type's rule: each field's place and its three-bit mark give it a role, and the role decides the
 * range checked and the way the bits are printed. A warning ends with the reading of the finished
 * word, which is found by matching opcode bits and encoding the candidates again.
 */
#include "operand_warnings.h"

#include "assembler.h"
#include "hex_format.h"

#include <algorithm>
#include <optional>
#include <vector>
#include <ostream>

namespace tavika {

namespace {

std::string register_name(unsigned number)
{
    return std::string("r") + "0123456789abcdef"[number & 0xF];
}

// A field's part of a word, as its role reads it.
std::string field_text(FieldRole role, const FieldUse& field, unsigned word)
{
    // The three low hex digits of the word: B105 gives d = 1, s = 0 and t = 5.
    const unsigned d = (word >> 8) & 0xF;
    const unsigned s = (word >> 4) & 0xF;
    const unsigned t = word & 0xF;
    switch (role) {
    case FieldRole::address:
        return "$" + upper_hex(word & 0xFF, 2);
    case FieldRole::sys_code:
        return "$" + upper_hex(word & 0xFFF, 3);
    case FieldRole::value:
        return "$" + upper_hex(word, 4);
    case FieldRole::reg:
    case FieldRole::low_reg:
    case FieldRole::store_reg:
        break;
    }
    // A field's place is the factor that shifts its operand: 0x100 means bits 11-8, 0x10 bits 7-4,
    // anything else the lowest four. In a three-bit field bit 11 belongs to the opcode, so a digit
    // of 9 there names r1.
    const unsigned number = field.place == 0x100 ? d : field.place == 0x10 ? s : t;
    return register_name(field.low_three_bits ? number & 7 : number);
}

// The word an entry gives for the fields a word holds, to tell which entry reads it best.
unsigned encoded_again(const OpEntry& entry, unsigned word)
{
    // Takes the operands out of the word and puts them back by the entry's own rule; bits the
    // entry has no field for are lost, so the result differs from the word. For B105, an entry
    // using one operand in both low digits gives B100 or B155, while one with three separate
    // registers gives B105 again.
    const TypeRule& rule = type_rule(entry.type);
    std::vector<std::optional<unsigned>> operands;
    unsigned again = opcode_bits(entry.opcode);
    for (const FieldUse& field : rule.fields) {
        const FieldRole role = field_role(entry.type, rule, field);
        const auto index = static_cast<std::size_t>(field.operand);
        if (operands.size() <= index)
            operands.resize(index + 1);
        // An operand used twice (cp's rs) takes its value from its first field.
        if (!operands[index]) {
            unsigned value = 0;
            if (role == FieldRole::address)
                value = word & 0xFF;
            else if (role == FieldRole::sys_code)
                value = word & 0xFFF;
            else if (role == FieldRole::value)
                value = word;
            else
                value = (field.place == 0x100 ? word >> 8 : field.place == 0x10 ? word >> 4 : word) & 0xF;
            // Without the mask bit 11 would be added twice: an opcode part of 0x800 and a digit of
            // 9 would make 0x1100, carrying into the opcode, instead of 0x900.
            operands[index] = field.low_three_bits ? value & 7 : value;
        }
        again += *operands[index] * field.place;
    }
    return again & 0xFFFF;
}

}  // namespace

FieldRole field_role(OpType type, const TypeRule& rule, const FieldUse& field)
{
    if (type == OpType::data || type == OpType::text || type == OpType::hex)
        return FieldRole::value;
    // The three-bit mark is tested before the type, so only a full four-bit field of ST becomes
    // store_reg.
    if (field.place == 0x100)
        return field.low_three_bits ? FieldRole::low_reg : type == OpType::ST ? FieldRole::store_reg : FieldRole::reg;
    if (field.place == 0x10)
        return FieldRole::reg;
    if (type == OpType::SYS)
        return FieldRole::sys_code;
    // The low field is a register where the word also has one in the middle field.
    const bool three_fields =
        std::any_of(rule.fields.begin(), rule.fields.end(), [](const FieldUse& f) { return f.place == 0x10; });
    return three_fields ? FieldRole::reg : FieldRole::address;
}

std::string read_as(const OpTable& table, unsigned word)
{
    word &= 0xFFFF;
    if (word == 0)
        return "hlt";
    if (word >> 12 == 0)
        return "an illegal word";
    // The entries whose opcode bits the word has; the indexed forms (five bits) before the
    // direct ones, and of those that share their bits (and, cp, nop) the one with fewest
    // operands that gives the word back whole.
    std::vector<const OpEntry*> fitting;
    for (const OpEntry& entry : table) {
        if (entry.opcode.empty())
            continue;
        // A five-digit opcode must match bits 15-11, a four-digit one only bits 15-12, so a word
        // can fit an indexed and a direct entry at once.
        const unsigned mask = entry.opcode.size() == 5 ? 0xF800 : 0xF000;
        if ((word & mask) == opcode_bits(entry.opcode))
            fitting.push_back(&entry);
    }
    if (fitting.empty())
        return "an illegal word";
    // The sort is stable, so entries equal in both respects stay in table order.
    std::stable_sort(fitting.begin(), fitting.end(), [](const OpEntry* a, const OpEntry* b) {
        if (a->opcode.size() != b->opcode.size())
            return a->opcode.size() > b->opcode.size();
        return type_rule(a->type).fields.size() < type_rule(b->type).fields.size();
    });
    // Stays the choice when no entry gives the word back whole, as for a jump with bits set
    // between its opcode and its low byte.
    const OpEntry* chosen = fitting.front();
    for (const OpEntry* entry : fitting) {
        // A direct entry never displaces a fitting indexed one, even if it alone would give the
        // word back.
        if (entry->opcode.size() != fitting.front()->opcode.size())
            break;
        if (encoded_again(*entry, word) == word) {
            chosen = entry;
            break;
        }
    }
    const TypeRule& rule = type_rule(chosen->type);
    std::vector<std::string> operands;
    for (const FieldUse& field : rule.fields) {
        const auto index = static_cast<std::size_t>(field.operand);
        if (operands.size() <= index)
            operands.resize(index + 1);
        if (operands[index].empty())
            operands[index] = field_text(field_role(chosen->type, rule, field), field, word);
    }
    std::string text = chosen->instr;
    for (std::size_t i = 0; i < operands.size(); ++i)
        text += (i == 0 ? " " : ", ") + operands[i];
    return text;
}

}  // namespace tavika

namespace tavika {

namespace {

bool all_decimal_digits(std::string_view text)
{
    // The test for empty text is needed because all_of holds for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Expects tokens after substitution, with one value per field in the rule's order. It only
// reports: the word is already built and stays as it is.
void Assembler::warn_operands(const OpEntry& op, const TokenList& tokens, const FieldValues& values, unsigned word,
                              const Statement& statement) const
{
    const TypeRule& rule = type_rule(op.type);
    // The tokens as written are split again only for a statement that may warn.
    std::optional<TokenList> written;
    // The tokens hold numbers by now, so the source spelling comes from splitting the statement
    // again, once at most.
    const auto as_written = [&](std::size_t index) {
        if (!written)
            written = split_ops(statement);
        if (index >= written->size())
            return std::string();
        // An expression is worked out into the last operand: it stands for all the tokens from there.
        if (index + 1 == tokens.size() && written->size() > tokens.size()) {
            // With "lda r1, base + 1" there are five written tokens but three worked-out ones, so
            // index 2 gives "base + 1".
            std::string text;
            for (std::size_t i = index; i < written->size(); ++i)
                text += (i == index ? "" : " ") + (*written)[i].text;
            return text;
        }
        return (*written)[index].text;
    };
    std::uint32_t checked = 0;
    for (std::size_t f = 0; f < rule.fields.size(); ++f) {
        const FieldUse& field = rule.fields[f];
        // Token 0 is the mnemonic, so operand 0 is token 1.
        const auto index = static_cast<std::size_t>(field.operand) + 1;
        // An operand that fills two fields is checked through the first only, and so warned of
        // once.
        if (checked >> index & 1)
            continue;
        checked |= std::uint32_t{1} << index;
        const Value value = values[f];
        const FieldRole role = field_role(op.type, rule, field);
        std::string problem;
        switch (role) {
        case FieldRole::reg:
        case FieldRole::low_reg:
        case FieldRole::store_reg:
            // The full range comes first, so the two tests after it only meet 8 to 15.
            if (value < 0 || value > 15)
                problem = "'" + as_written(index) + "' is not a register (r0-rf)";
            else if (role == FieldRole::low_reg && value >= 8)
                problem = "'" + as_written(index) + "' cannot be named here, only r0-r7";
            else if (role == FieldRole::store_reg && value >= 8)
                problem = "'" + as_written(index) + "' makes the indexed store: st names only r0-r7";
            break;
        case FieldRole::address:
            // The last test catches a value that fits but was written as a register. Its bits come
            // from the latest substitute_symbols call, so this must run before the next statement
            // is substituted.
            if (value < 0)
                problem = "'" + as_written(index) + "' is below 0, no address or count";
            else if (value > 0xFF)
                problem = "'" + as_written(index) + "' is $" + upper_hex(value, 2) +
                          ", past the largest address or count $FF";
            else if (index < 32 && (register_tokens_ >> index & 1))
                problem = "'" + as_written(index) + "' is a register where an address or count was meant";
            break;
        case FieldRole::sys_code:
            // "sys 65" passes the range but means $041, so the warning offers $65. Below 10 both
            // readings agree, and a bare token was already given in hex.
            if (value < 0 || value > 0xFFF)
                problem = "'" + as_written(index) + "' is outside the function codes $000-$FFF";
            else if (value >= 10 && !tokens[index].bare && all_decimal_digits(as_written(index)))
                problem = "'" + as_written(index) + "' is decimal, the function code $" + upper_hex(value, 3) +
                          "; function codes are written in hex, as $" + as_written(index);
            break;
        case FieldRole::value:
            break;
        }
        if (!problem.empty())
            out_ << "Warning in line " << statement.line << ": " << problem << ": the word " << upper_hex(word, 4)
                 << " is read as " << read_as(op_table_, word) << '\n';
    }
}

}  // namespace tavika
