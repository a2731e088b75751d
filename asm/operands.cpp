#include "assembler.h"

#include <ostream>

namespace tavika {

namespace {

// The spaced operators; there is no spaced "*".
bool is_operator(const Token& token)
{
    return !token.bare && token.text.size() == 1 && std::string_view("+|<>&^%/-").find(token.text[0]) != std::string_view::npos;
}

// Chains of these print the token list after each later step.
bool shows_chain_step(char op)
{
    return op == '&' || op == '^' || op == '/' || op == '-';
}

}  // namespace

TokenList Assembler::split_ops(const Statement& statement) const
{
    TokenList tokens;
    split_ops(statement, tokens);
    return tokens;
}

void Assembler::split_ops(const Statement& statement, TokenList& tokens) const
{
    // The tokens already in the list are written over, so their strings keep their room.
    std::size_t count = 0;
    const std::string& text = statement.text;
    const auto separates = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    for (std::size_t start = 0; start < text.size();) {
        if (separates(text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && !separates(text[end]))
            ++end;
        if (count == tokens.size())
            tokens.emplace_back();
        tokens[count].text.assign(text, start, end - start);
        tokens[count].bare = false;
        ++count;
        start = end;
    }
    tokens.resize(count);
}

// No precedence: the first operator takes the number before it, every later one the
// running result, and each its literal after it. What stands between is dropped.
void Assembler::evaluate_operators(TokenList& tokens) const
{
    // The result replaces the first operator's left operand; everything after that token
    // goes once all operators are worked out.
    std::optional<Value> running;
    std::size_t result = 0;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (!is_operator(tokens[i]))
            continue;
        const char op = tokens[i].text[0];
        if (i + 1 >= tokens.size())
            throw OperandFailure();
        Value right = 0;
        try {
            right = parse_literal(tokens[i + 1].text);
            if (!running) {
                const auto left = read_decimal(tokens[i - 1].text);
                if (!left)
                    throw OperandFailure();
                running = apply_operator(op, *left, right);
                result = i - 1;
                tokens[result] = {std::to_string(*running), false};
            } else {
                running = apply_operator(op, *running, right);
                tokens[result] = {std::to_string(*running), false};
                if (shows_chain_step(op))
                    out_ << list_form(std::span<const Token>(tokens).first(result + 1))
                         << '\n';
            }
        } catch (const LiteralError&) {
            throw OperandFailure();
        }
        ++i;
    }
    if (running)
        tokens.resize(result + 1);
}

const OpEntry* Assembler::substitute_symbols(TokenList& tokens, const SymbolTable& sym_table) const
{
    if (tokens.empty())
        return nullptr;
    // The mnemonic is never substituted: a symbol, register or result put in its place is
    // a number, which names no mnemonic either.
    const OpEntry* op = find_op(tokens.front().text);
    if (!op)
        out_ << "Can't understand opcode: " << tokens.front().text << '\n';

    // Symbols first, so a label or equate named like a register hides the register.
    for (std::size_t i = 1; i < tokens.size(); ++i)
        if (const auto value = sym_table.find(tokens[i].text))
            tokens[i].text = std::to_string(*value);
    // Register names are two characters beginning with "r"; only those are looked up.
    register_tokens_ = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (const auto reg = register_number(tokens[i].text)) {
            tokens[i].text = std::to_string(*reg);
            if (i < 32)
                register_tokens_ |= std::uint32_t{1} << i;
        }
    }

    evaluate_operators(tokens);

    Token& last = tokens.back();
    if (last.text.find('$') != std::string::npos) {
        const auto digits = last.text.find_first_not_of('$');
        std::optional<Value> value;
        try {
            value = read_hex(digits == std::string::npos ? std::string_view{} : std::string_view(last.text).substr(digits));
        } catch (const LiteralError&) {
            throw OperandFailure();
        }
        if (!value)
            throw OperandFailure();
        last = {std::to_string(*value), true};
    }
    return op;
}

}  // namespace tavika
