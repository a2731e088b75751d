#pragma once

#include "core/word.h"

#include <optional>
#include <string>
#include <variant>

// Opcode 4, the machine's one door to its devices. The devices implement it; without it the
// word describes nothing and does nothing.
class SystemPort {
public:
    // The answer of a call that cannot finish until the operator gives it a word (the keypad
    // read): it has changed nothing yet, and the machine waits for the word.
    struct NeedsInput {};
    // The break result of the call's register write where it has one, or that it needs input.
    using Outcome = std::variant<std::optional<bool>, NeedsInput>;

    virtual ~SystemPort() = default;

    // Carries the call out.
    virtual Outcome execute(int d, int s, int t) = 0;
    // The call that needed input, finished with the word that came, or with none when a runner
    // has no word left to give: the break result of its register write where it has one.
    virtual std::optional<bool> complete(int d, int s, int t, std::optional<Word> input)
    {
        (void)d, (void)s, (void)t, (void)input;
        return std::nullopt;
    }
    // The call that needed input, taken back before its word came: it writes nothing.
    virtual void withdraw(int d, int s, int t) { (void)d, (void)s, (void)t; }
    // The call's description; empty for a call that has none, which leaves the message line
    // as it was.
    virtual std::string describe(int d, int s, int t) const = 0;
    // Whether the call has a description, without writing it out.
    virtual bool describes(int d, int s, int t) const = 0;
};
