#pragma once

#include "literal.h"
#include "op_table.h"
#include "statement.h"

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavika {

using SymbolTable = std::unordered_map<std::string, Value>;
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

// A label or equate definition in source order; a label remembers the statement it
// labels so that placement can give it that statement's final address.
struct SymbolDefinition {
    std::string name;
    bool label = false;
    Value value = 0;
    std::optional<std::size_t> statement;
};

struct FirstPass {
    SymbolTable symbols;
    Statements statements;
    std::vector<SymbolDefinition> definitions;
};

struct Placement {
    Statements statements;
    SymbolTable symbols;
};

// One run of the assembler: cleaning, first pass, placement, then statement by
// statement splitting, substitution, encoding and writing. Messages go to `out`.
class Assembler {
public:
    explicit Assembler(std::ostream& out);

    // The whole run. `ptr` is the tape image to write, or nothing for none. Returns the
    // words encoded (those before a failing statement). Throws AssemblyStop.
    std::vector<Encoded> assemble(const std::filesystem::path& filename,
                                  const std::filesystem::path& outputfilename,
                                  const std::filesystem::path& names,
                                  const std::optional<std::filesystem::path>& ptr);

    SourceLines read_and_clean_asm(const std::filesystem::path& filename);
    std::optional<SymbolLine> tokenize_symbol_line(const SourceLine& l);
    // Writes the names file's lines to `names` when given, once every line has been classified.
    FirstPass build_sym_table(SourceLines lines, std::ostream* names = nullptr);
    Value parse_literal(std::string_view num) const;
    Placement add_pat_codes(FirstPass contents);
    std::vector<Statement> get_string(std::string_view text, int line);
    TokenList split_ops(const Statement& statement) const;
    Substituted substitute_symbols(TokenList tokens, const SymbolTable& sym_table) const;
    std::vector<Encoded> translate_asm(Statements contents, const SymbolTable& sym_table,
                                       std::ostream& hex, std::ostream* tape);
    static std::string convert_to_bits(std::string_view byte);
    static RegTable build_reg_table();
    static OpTable build_op_table();

    // The list form of the failure report: ['ld', '1', 16, ['ld', 'r1', '$10']].
    static std::string list_form(const TokenList& tokens, const TokenList* written = nullptr);

    char section() const { return section_; }
    long long pc() const { return pc_; }

private:
    const OpEntry* find_op(const std::string& instr) const;
    unsigned encode(const Substituted& statement) const;
    void evaluate_operators(TokenList& tokens) const;
    std::string where(int line) const;
    [[noreturn]] void stop_on_value(const LiteralError& error, int line, const std::string& what) const;

    std::ostream& out_;
    RegTable reg_table_;
    OpTable op_table_;
    std::unordered_map<std::string, std::size_t> op_index_;
    char section_ = 'c';
    long long pc_ = 0;
    std::filesystem::path source_;
};

}  // namespace tavika
