#pragma once

#include "literal.h"
#include "op_table.h"
#include "statement.h"
#include "symbol_table.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavika {

using RegTable = std::map<std::string, int>;

// A statement that fails while its operands are worked out: the report shows it as written.
struct OperandFailure {};

// A statement that fails in encoding: the report shows its substituted tokens.
struct EncodingFailure {};

// What a cleaned line turns out to be.
enum class LineKind { setting, equate, origin, label, statement };

struct SymbolLine {
    LineKind kind = LineKind::statement;
    std::string name;   // equate or label name
    Value value = 0;    // equate, origin or %s value
    std::string text;   // statement text (also the statement on a label's line)
    int line = 0;
};

// What the first pass leaves for encoding: every symbol with its final value (a label the
// final address of the statement it labels), the text of the names file, and how many
// words the program takes.
struct SymbolPass {
    SymbolTable symbols;
    std::string names;
    long long words = 0;
};

// How encoding ended: the words written, and whether every statement was encoded.
struct Outcome {
    long long words = 0;
    bool complete = false;
};

class Listing;
class SourceReader;

// One run of the assembler: cleaning, first pass, placement, then statement by
// statement splitting, substitution, encoding and writing. Messages go to `out`.
class Assembler {
public:
    explicit Assembler(std::ostream& out);

    // The whole run. `ptr` is the tape image to write, or nothing for none. The source is
    // read twice: once for the symbols and the names file, once to encode it. Prints "Seems
    // OK" once every statement is encoded and every output written. Throws AssemblyStop.
    Outcome assemble(const std::filesystem::path& filename,
                                  const std::filesystem::path& outputfilename,
                                  const std::filesystem::path& names,
                                  const std::optional<std::filesystem::path>& ptr);
    // The same, also writing the listing file `listing` when one is given.
    Outcome assemble(const std::filesystem::path& filename, const std::filesystem::path& outputfilename,
                     const std::filesystem::path& names, const std::optional<std::filesystem::path>& ptr,
                     const std::optional<std::filesystem::path>& listing);

    SourceLines read_and_clean_asm(const std::filesystem::path& filename);
    // What a cleaned line is, into `result`; false for a line that only changes the
    // section. `result` is reused from line to line, so its strings keep their room.
    bool tokenize_symbol_line(const SourceLine& l, SymbolLine& result);
    // The first pass, placing as it goes: every label takes the final address of the
    // statement it labels, and the names file's lines are made with those addresses.
    SymbolPass build_sym_table(SourceReader& source);
    Value parse_literal(std::string_view num) const;
    std::vector<Statement> get_string(std::string_view text, int line);
    // The words of a text string: two characters to a word, ending with a zero byte.
    std::vector<unsigned> text_words(std::string_view text, int line) const;
    TokenList split_ops(const Statement& statement) const;
    // The same into `tokens`, whose room is reused from statement to statement.
    void split_ops(const Statement& statement, TokenList& tokens) const;
    // Substitutes the tokens in place; the caller keeps the tokens as written for the report.
    // Returns the mnemonic's entry, if there is one, so that the encoding need not look again.
    const OpEntry* substitute_symbols(TokenList& tokens, const SymbolTable& sym_table) const;
    // Encodes the source statement by statement, writing each word as it goes.
    Outcome translate_asm(SourceReader& source, const SymbolTable& sym_table, std::ostream& hex,
                          std::ostream* tape);
    // The same, also listing every source line beside its words when `listing` is given.
    Outcome translate_asm(SourceReader& source, const SymbolTable& sym_table, std::ostream& hex,
                          std::ostream* tape, Listing* listing);
    static std::string convert_to_bits(std::string_view byte);
    static RegTable build_reg_table();
    static OpTable build_op_table();

    // The list form of the failure report: ['ld', '1', 16, ['ld', 'r1', '$10']].
    static std::string list_form(std::span<const Token> tokens, const TokenList* written = nullptr);

    char section() const { return section_; }
    long long pc() const { return pc_; }

private:
    const OpEntry* find_op(std::string_view instr) const;
    // The register a token names, if it is one of the register names.
    std::optional<int> register_number(std::string_view token) const;
    // The values of the fields, in the order of the type's fields, as encoding read them.
    using FieldValues = std::array<Value, 3>;
    unsigned encode(const OpEntry* op, const TokenList& tokens, FieldValues& values) const;
    // Prints a warning for each operand that the word does not hold as it was written: a value
    // cut to its field, a register the field cannot name, a number or register in the other's
    // place, a sys code written in decimal.
    void warn_operands(const OpEntry& op, const TokenList& tokens, const FieldValues& values, unsigned word,
                       const Statement& statement) const;
    // Splits, substitutes and encodes one statement in `tokens`, the room to work in; on a
    // failure prints the report and returns nothing.
    std::optional<unsigned> encode_statement(const Statement& statement, const SymbolTable& sym_table,
                                             TokenList& tokens) const;
    // How many words a statement takes: those of its string for a text statement, else one.
    long long statement_words(const std::string& text, int line) const;
    void evaluate_operators(TokenList& tokens) const;
    std::string where(int line) const;
    [[noreturn]] void stop_on_value(const LiteralError& error, int line, const std::string& what) const;

    std::ostream& out_;
    RegTable reg_table_;
    OpTable op_table_;
    // Every operand and mnemonic is looked up, so both tables are also kept flat: registers
    // by the character after "r" (-1 for none), mnemonics as their packed characters.
    std::array<std::int8_t, 256> reg_by_character_{};
    std::vector<std::uint64_t> op_keys_;
    char section_ = 'c';
    long long pc_ = 0;
    std::filesystem::path source_;
    // Which tokens of the statement being encoded were register names (bit i for token i):
    // scratch of substitution, read by the warnings.
    mutable std::uint32_t register_tokens_ = 0;
};

}  // namespace tavika
