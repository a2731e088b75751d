#pragma once

#include <optional>
#include <string>

// Opcode 4, the machine's one door to its devices. The devices implement it; without it the
// word describes nothing and does nothing.
class SystemPort {
public:
    virtual ~SystemPort() = default;

    // Carries the call out: the break result of its register write where it has one.
    virtual std::optional<bool> execute(int d, int s, int t) = 0;
    // The call's description; empty for a call that has none, which leaves the message line
    // as it was.
    virtual std::string describe(int d, int s, int t) const = 0;
    // Whether the call has a description, without writing it out.
    virtual bool describes(int d, int s, int t) const = 0;
};
