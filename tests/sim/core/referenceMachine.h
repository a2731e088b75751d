#pragma once

// The instruction set and run control once more, written from the instruction table alone and
// kept small enough to check by eye: the machine core is held against it on generated programs.
// No descriptions, breaks, devices or history: only what a program computes and how its run ends.

#include <algorithm>
#include <array>
#include <cstdint>

class ReferenceMachine {
public:
    enum class Stop { none, halted, illegal };

    std::array<std::uint16_t, 16> reg{};
    std::array<std::uint16_t, 256> mem{};
    int pc = 0;
    std::uint16_t ir = 0;
    long long instructions = 0;
    long long jumps = 0;
    Stop stop = Stop::none;

    void standAt(int address)
    {
        pc = address;
        ir = mem[static_cast<std::size_t>(address)];
    }

    // One tick with the RUN key down; false once the run has ended.
    bool tick()
    {
        if (runKeyReturned) {
            stop = Stop::halted;
            return false;
        }
        ++instructions;
        if (ir == 0) {
            stop = Stop::halted;
            return false;
        }
        if (execute(ir))
            ++jumps;
        else
            pc = std::min(pc + 1, 255);
        ir = mem[static_cast<std::size_t>(pc)];
        if (ir == 0) {
            runKeyReturned = true; // the halt is only described now; the next tick stops
        } else if (ir >> 12 == 0) {
            stop = Stop::illegal; // stopped before it
            return false;
        }
        return true;
    }

private:
    static std::uint16_t low16(std::uint32_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

    // One word carried out; true when it jumped, the counter then at the target.
    bool execute(std::uint16_t word)
    {
        const int op = word >> 12;
        const int x = (word >> 8) & 15, s = (word >> 4) & 15, t = word & 15;
        const std::uint32_t rs = reg[static_cast<std::size_t>(s)], rt = reg[static_cast<std::size_t>(t)];
        switch (op) {
        case 0:
            return false; // an illegal word standing in the instruction register is passed over
        case 1:
            reg[static_cast<std::size_t>(x)] = low16(rs + rt);
            return false;
        case 2:
            reg[static_cast<std::size_t>(x)] = low16(rs - rt);
            return false;
        case 3:
            reg[static_cast<std::size_t>(x)] = low16(rs * rt);
            return false;
        case 12:
            reg[static_cast<std::size_t>(x)] = low16(rs ^ rt);
            return false;
        case 13:
            reg[static_cast<std::size_t>(x)] = low16(rs & rt);
            return false;
        default:
            break;
        }

        const bool indexed = x >= 8;
        std::uint16_t& d = reg[static_cast<std::size_t>(indexed ? x - 8 : x)];
        const int a = indexed ? static_cast<int>((rs + rt) & 0xFF) : s * 16 + t;
        switch (op) {
        case 5:
            pc = a;
            return true;
        case 6:
            if (d == 0 || d >= 0x8000)
                return false;
            pc = a;
            return true;
        case 7:
            d = low16(d + 0xFFFFu);
            if (d == 0)
                return false;
            pc = a;
            return true;
        case 8:
            d = static_cast<std::uint16_t>(pc + 1);
            pc = a;
            return true;
        case 9:
            d = mem[static_cast<std::size_t>(a)];
            return false;
        case 10:
            mem[static_cast<std::size_t>(a)] = d;
            return false;
        case 11:
            d = static_cast<std::uint16_t>(a);
            return false;
        case 14:
            // Arithmetic: the sign bit is copied in from the left.
            d = static_cast<std::uint16_t>(static_cast<std::int16_t>(d) >> std::min(a, 15));
            return false;
        case 15:
            d = a >= 16 ? 0 : low16(static_cast<std::uint32_t>(d) << a);
            return false;
        default:
            return false; // the devices' opcode: not generated
        }
    }

    bool runKeyReturned = false;
};
