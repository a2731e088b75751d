#pragma once

#include <cstdint>
#include <string>

// A machine word: registers, memory cells, the instruction register and the switch rows all
// hold one. Negative results are kept as 65536 plus the result.
using Word = std::uint16_t;

// How a word is written in a memory cell and in program files: four upper-case hex digits.
std::string hex4(Word value);

// Upper-case hex without leading zeros, as the descriptions and read-outs write numbers.
std::string hexNumber(unsigned value);

// A hex digit of either case, as cells and program files accept them.
constexpr bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

constexpr int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}
