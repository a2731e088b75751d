#pragma once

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
// every operand is looked up. So the table is flat: a look-up goes to one slot and from
// there to the name, and a definition allocates nothing for a short name.
class SymbolTable {
public:
    // Room for `count` names without growing the table as they come.
    void reserve(std::size_t count);
    void define(const std::string& name, Value value);
    std::optional<Value> find(std::string_view name) const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        Value value = 0;
    };

    // The slot holding `name`, or the empty slot where it would go.
    std::size_t slot_of(std::string_view name) const;
    void grow(std::size_t slot_count);

    std::deque<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // an entry's index plus one; 0 for an empty slot
    // The first characters of the names: a token starting otherwise (most are numbers,
    // registers and operators) is no symbol and needs no look-up at all.
    std::array<bool, 256> starts_{};
};

}  // namespace tavika
