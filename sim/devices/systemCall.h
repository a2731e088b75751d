#pragma once

#include "core/systemPort.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

class Keypad;
class MachineAccess;
class OperConsole;
class SystemClock;
class TapeReader;
class ToneGenerator;

// Opcode 4: the machine's one door to its devices. The function is chosen by the t field,
// and for t = 3 and t = 9 by the s field as well; every call first shows the function's
// description, and only in execute mode acts.
class SystemCall : public SystemPort {
public:
    struct Devices {
        MachineAccess& machine;
        OperConsole& console;
        Keypad& keypad;
        SystemClock& clock;
        ToneGenerator& tones;
        TapeReader& reader;
        std::function<void(int reel, int pos)> moveTape;
        std::function<void()> operClear; // the whole console clear, BRK/SLOW check included
    };

    explicit SystemCall(Devices devices, std::uint32_t seed = std::random_device{}());

    // The handler: nib0 = d, nib1 = s, nib2 = t; `hint` is description mode. Returns the
    // break result of the register write where the function reports one, or that the call
    // needs the operator's word.
    Outcome sys(int nib0, int nib1, int nib2, bool hint);

    // The description of a word's function; empty for a function that has none.
    static std::string description(int d, int s, int t);
    static bool hasDescription(int s, int t);

    // SystemPort: the machine shows the description itself.
    Outcome execute(int d, int s, int t) override;
    // The keypad read's word: REG-d := the word.
    std::optional<bool> complete(int d, int s, int t, std::optional<Word> input) override;
    void withdraw(int d, int s, int t) override;
    std::string describe(int d, int s, int t) const override { return description(d, s, t); }
    bool describes(int, int s, int t) const override { return hasDescription(s, t); }

    // The conversions, nothing when refused.
    static std::optional<int> minutesToBcd(int minutes);
    static std::optional<int> bcdToMinutes(int bcd);
    static std::optional<int> toBcd(int value);
    static std::optional<int> bcdToBinary(int bcd);

private:
    // The description's pattern, with {d} and {s} still in it; empty for none.
    static const char* textOf(int d, int s, int t);
    std::optional<bool> group3(int d, int s);
    std::optional<bool> group9(int d, int s);
    std::optional<bool> write(int n, std::optional<int> value);
    int reg(int n) const;

    Devices dev;
    std::mt19937 random;
};
