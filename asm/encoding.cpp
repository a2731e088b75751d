#include "assembler.h"
#include "hex_format.h"

#include <ostream>

namespace tavika {

namespace {

Value read_operand(const Token& token, Reading reading)
{
    std::optional<Value> value;
    switch (reading) {
    case Reading::decimal:
        value = read_decimal(token.text);
        break;
    case Reading::hex_digits:
        // A "$" before a t or h operand has already made it a number, which has no hex digits.
        if (!token.bare)
            value = read_hex(token.text);
        break;
    case Reading::dollar_or_decimal:
        if (!token.bare && token.text.find('$') != std::string::npos) {
            const auto digits = token.text.find_first_not_of('$');
            value = read_hex(digits == std::string::npos ? std::string_view{} : std::string_view(token.text).substr(digits));
        } else {
            value = read_decimal(token.text);
        }
        break;
    }
    if (!value)
        throw EncodingFailure();
    return *value;
}

}  // namespace

std::string Assembler::list_form(const TokenList& tokens, const TokenList* written)
{
    std::string text = "[";
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += tokens[i].bare ? tokens[i].text : "'" + tokens[i].text + "'";
    }
    if (written) {
        if (!tokens.empty())
            text += ", ";
        text += list_form(*written);
    }
    return text + "]";
}

std::string Assembler::convert_to_bits(std::string_view byte)
{
    const unsigned value = static_cast<unsigned>(read_hex(byte).value_or(0));
    std::string row;
    row.reserve(10);
    for (int bit = 7; bit >= 0; --bit) {
        row += (value >> bit) & 1 ? 'O' : '-';
        if (bit == 3)
            row += '.';  // the sprocket hole
    }
    return row + '\n';
}

unsigned Assembler::encode(const Substituted& statement) const
{
    const OpEntry* op = statement.written.empty() ? nullptr : find_op(statement.written.front().text);
    if (!op)
        throw EncodingFailure();
    const TypeRule& rule = type_rule(op->type);
    const std::size_t operands = statement.tokens.size() - 1;
    if (rule.limit && operands > static_cast<std::size_t>(*rule.limit)) {
        out_ << "Too many terms for " << statement.written.front().text << '\n';
        throw EncodingFailure();
    }
    // Fields are not range-checked: a value too large for its field spills into the
    // fields above, only the whole word must fit in 16 bits.
    __int128 word = opcode_bits(op->opcode);
    for (const FieldUse& field : rule.fields) {
        const auto index = static_cast<std::size_t>(field.operand) + 1;
        if (index >= statement.tokens.size())
            throw EncodingFailure();
        Value value = read_operand(statement.tokens[index], field.reading);
        if (field.low_three_bits)
            value &= 7;
        word += static_cast<__int128>(value) * field.place;
    }
    // A negative word is stored the machine's way, as 65536 plus the value.
    if (word < -0xFFFF || word > 0xFFFF)
        throw EncodingFailure();
    if (word < 0)
        word += 0x10000;
    return static_cast<unsigned>(word);
}

std::vector<Encoded> Assembler::translate_asm(Statements contents, const SymbolTable& sym_table,
                                              std::ostream& hex, std::ostream* tape)
{
    std::vector<Encoded> encoded;
    encoded.reserve(contents.size());
    long long previous = -1;
    for (; !contents.empty(); contents.pop_front()) {
        const Statement& statement = contents.front();
        TokenList tokens = split_ops(statement);
        std::string report;
        unsigned word = 0;
        try {
            Substituted substituted = substitute_symbols(tokens, sym_table);
            try {
                word = encode(substituted);
            } catch (const EncodingFailure&) {
                report = list_form(substituted.tokens, &substituted.written);
            } catch (const LiteralError&) {
                report = list_form(substituted.tokens, &substituted.written);
            }
        } catch (const OperandFailure&) {
            report = list_form(tokens);
        }
        if (!report.empty()) {
            out_ << "Assembly Failed at:- " << report << '\n';
            out_ << "Error in line " << statement.line << '\n';
            return encoded;
        }

        if (tape) {
            const std::string digits = upper_hex(word, 4);
            *tape << convert_to_bits(std::string_view(digits).substr(0, 2))
                  << convert_to_bits(std::string_view(digits).substr(2, 2));
        }
        if (statement.address != previous + 1)
            hex << 'm' << lower_hex(statement.address, 2) << '\n';
        hex << upper_hex(word, 4) << '\n';
        previous = statement.address;
        encoded.push_back({statement.address, word});
    }
    out_ << "Seems OK\n";
    return encoded;
}

}  // namespace tavika
