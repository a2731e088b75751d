#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The words a random start puts in the registers and cells a case leaves alone. Drawn from a
// generator written out here rather than a library's distribution, so that one seed gives the
// same words, and so the same marks, with every compiler, library and machine.
struct RandomFill {
    static constexpr int registerWords = 16;
    static constexpr int cellWords = 256;
    // REG-0 to REG-F first, then cells 00 to FF: each place has its own word whatever else the
    // case sets, so setting one register never moves the words of the others.
    using Words = std::array<std::uint16_t, registerWords + cellWords>;

    // The seed of a case when none is given: from its name alone, so every student's file
    // starts from the same words in a case and a case keeps them from one grading to the next.
    static std::uint32_t seedFor(std::string_view caseName);

    static Words words(std::uint32_t seed);
};
