#pragma once

#include "huge_page_allocator.h"
#include "literal.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavika {

// Labels and equates by name; a later definition replaces an earlier one.
//
// A large program has hundreds of thousands of names, far more than the cache holds, and
// every operand is looked up. So the table is flat: a look-up goes to one slot, which holds
// the value and, for all but long names, the name itself, so it touches no other memory.
class SymbolTable {
public:
    // Room for `count` names without growing the table as they come.
    void reserve(std::size_t count);
    void define(std::string_view name, Value value);
    std::optional<Value> find(std::string_view name) const;
    std::size_t size() const { return size_; }

private:
    // Names up to this length are held in their slot; longer ones are kept aside.
    static constexpr std::size_t inline_length = 15;
    static constexpr std::uint8_t empty = 0;
    static constexpr std::uint8_t kept_aside = 0xFF;

    struct Slot {
        Value value = 0;
        // `empty`, `kept_aside` (then `text` starts with the index into long_names_), or the
        // length of the name in `text` plus one.
        std::uint8_t state = empty;
        char text[inline_length] = {};
    };

    bool holds(const Slot& slot, std::string_view name) const;
    std::string_view name_in(const Slot& slot) const;
    // The slot holding `name`, or the empty slot where it would go.
    std::size_t slot_of(std::string_view name) const;
    void place(Slot& slot, std::string_view name, Value value);
    void grow(std::size_t slot_count);

    std::vector<Slot, HugePageAllocator<Slot>> slots_;
    std::deque<std::string> long_names_;
    std::size_t size_ = 0;
    // The first characters of the names: a token starting otherwise (most are numbers,
    // registers and operators) is no symbol and needs no look-up at all.
    std::array<bool, 256> starts_{};
};

}  // namespace tavika
