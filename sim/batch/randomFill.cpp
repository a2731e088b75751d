#include "batch/randomFill.h"

namespace {

// splitmix64: a small generator whose every step is fixed arithmetic on 64-bit words.
std::uint64_t splitmix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

std::uint32_t RandomFill::seedFor(std::string_view caseName)
{
    // 64-bit FNV-1a of the name's bytes, folded to 32 bits.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : caseName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

RandomFill::Words RandomFill::words(std::uint32_t seed)
{
    Words words{};
    std::uint64_t state = seed;
    for (std::size_t i = 0; i < words.size(); i += 4) {
        const std::uint64_t bits = splitmix(state);
        for (std::size_t k = 0; k < 4 && i + k < words.size(); ++k)
            words[i + k] = static_cast<std::uint16_t>(bits >> (16 * k));
    }
    return words;
}
