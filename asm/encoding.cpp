#include "assembler.h"
#include "hex_format.h"
#include "listing.h"
#include "source_reader.h"
#include "text_statement.h"

#include <array>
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

// The tape row of every byte: eight holes with the sprocket hole after the fifth, and the
// line break. Every word of a program is punched, so the rows are made once.
using TapeRow = std::array<char, 10>;

constexpr std::array<TapeRow, 256> make_tape_rows()
{
    std::array<TapeRow, 256> rows{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::size_t place = 0;
        for (int bit = 7; bit >= 0; --bit) {
            rows[byte][place++] = (byte >> bit) & 1 ? 'O' : '-';
            if (bit == 3)
                rows[byte][place++] = '.';  // the sprocket hole
        }
        rows[byte][place] = '\n';
    }
    return rows;
}

constexpr std::array<TapeRow, 256> tape_rows = make_tape_rows();

// A word's line of the hex program file and its two tape rows, high byte first. Every word
// of a program passes here, so they are made in place rather than from strings.
void add_word(std::string& hex, std::string* tape, unsigned word)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const char line[5] = {digits[(word >> 12) & 0xF], digits[(word >> 8) & 0xF], digits[(word >> 4) & 0xF],
                          digits[word & 0xF], '\n'};
    hex.append(line, sizeof line);
    if (!tape)
        return;
    const TapeRow& high = tape_rows[(word >> 8) & 0xFF];
    const TapeRow& low = tape_rows[word & 0xFF];
    tape->append(high.data(), high.size());
    tape->append(low.data(), low.size());
}

// The words' text is gathered and handed to the files in pieces of about this size.
constexpr std::size_t piece = 1 << 16;

}  // namespace

std::string Assembler::list_form(std::span<const Token> tokens, const TokenList* written)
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
    // Only the low eight bits are punched.
    const TapeRow& row = tape_rows[static_cast<unsigned>(read_hex(byte).value_or(0)) & 0xFF];
    return std::string(row.data(), row.size());
}

unsigned Assembler::encode(const OpEntry* op, const TokenList& tokens, FieldValues& values) const
{
    if (!op || tokens.empty())
        throw EncodingFailure();
    const TypeRule& rule = type_rule(op->type);
    const std::size_t operands = tokens.size() - 1;
    if (rule.limit && operands > static_cast<std::size_t>(*rule.limit)) {
        out_ << "Too many terms for " << tokens.front().text << '\n';
        throw EncodingFailure();
    }
    // Fields are not range-checked: a value too large for its field spills into the
    // fields above, only the whole word must fit in 16 bits.
    __int128 word = opcode_bits(op->opcode);
    for (std::size_t f = 0; f < rule.fields.size(); ++f) {
        const FieldUse& field = rule.fields[f];
        const auto index = static_cast<std::size_t>(field.operand) + 1;
        if (index >= tokens.size())
            throw EncodingFailure();
        Value value = read_operand(tokens[index], field.reading);
        values[f] = value;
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

std::optional<unsigned> Assembler::encode_statement(const Statement& statement, const SymbolTable& sym_table,
                                                    TokenList& tokens) const
{
    // The tokens as written are needed only for a failure report: they are split again
    // then rather than copied for every statement.
    std::string report;
    try {
        split_ops(statement, tokens);
        const OpEntry* op = substitute_symbols(tokens, sym_table);
        try {
            FieldValues values{};
            const unsigned word = encode(op, tokens, values);
            warn_operands(*op, tokens, values, word, statement);
            return word;
        } catch (const EncodingFailure&) {
            const TokenList written = split_ops(statement);
            report = list_form(tokens, &written);
        } catch (const LiteralError&) {
            const TokenList written = split_ops(statement);
            report = list_form(tokens, &written);
        }
    } catch (const OperandFailure&) {
        report = list_form(split_ops(statement));
    }
    out_ << "Assembly Failed at:- " << report << '\n';
    out_ << "Error in line " << statement.line << '\n';
    return std::nullopt;
}

Outcome Assembler::translate_asm(SourceReader& source, const SymbolTable& sym_table, std::ostream& hex,
                                 std::ostream* tape)
{
    return translate_asm(source, sym_table, hex, tape, nullptr);
}

Outcome Assembler::translate_asm(SourceReader& source, const SymbolTable& sym_table, std::ostream& hex,
                                 std::ostream* tape, Listing* listing)
{
    Outcome outcome;
    long long previous = -1;
    std::string hex_text;
    std::string tape_text;
    const auto flush = [&] {
        hex << hex_text;
        hex_text.clear();
        if (tape)
            *tape << tape_text;
        tape_text.clear();
    };
    const auto write = [&](long long address, unsigned word) {
        if (address != previous + 1)
            hex_text += 'm' + lower_hex(address, 2) + '\n';
        add_word(hex_text, tape ? &tape_text : nullptr, word);
        if (listing)
            listing->word(address, word);
        previous = address;
        ++outcome.words;
        if (hex_text.size() + tape_text.size() > piece)
            flush();
    };

    section_ = 'c';
    pc_ = 0;
    SourceLine line;
    SymbolLine classified;
    Statement statement;
    TokenList tokens;
    while (source.next(line)) {
        if (!tokenize_symbol_line(line, classified) || classified.text.empty()
            || (classified.kind != LineKind::statement && classified.kind != LineKind::label))
            continue;
        statement.address = pc_;
        statement.text.swap(classified.text);
        statement.line = classified.line;
        if (is_text_statement(statement.text)) {
            // A text statement's words are known: each is a "t" word of four hex digits.
            for (const unsigned word : text_words(text_string(statement.text), statement.line))
                write(pc_++, word);
            continue;
        }
        const std::optional<unsigned> word = encode_statement(statement, sym_table, tokens);
        if (!word) {
            flush();
            return outcome;
        }
        write(pc_++, *word);
    }
    flush();
    outcome.complete = true;
    return outcome;
}

}  // namespace tavika
