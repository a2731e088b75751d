#pragma once

#include "literal.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace tavika {

// Labels and equates by name; a later definition replaces an earlier one.
class SymbolTable {
public:
    // Room for `count` names without growing the table as they come.
    void reserve(std::size_t count) { values_.reserve(count); }

    void define(const std::string& name, Value value)
    {
        values_[name] = value;
        if (!name.empty())
            starts_[static_cast<unsigned char>(name.front())] = true;
    }

    std::optional<Value> find(const std::string& name) const
    {
        // Most tokens are numbers, registers and operators: checking their first character
        // spares them a look-up in a table that a large program makes too big for the cache.
        if (name.empty() || !starts_[static_cast<unsigned char>(name.front())])
            return std::nullopt;
        const auto found = values_.find(name);
        return found == values_.end() ? std::nullopt : std::optional<Value>(found->second);
    }

    std::size_t size() const { return values_.size(); }

private:
    std::unordered_map<std::string, Value> values_;
    std::array<bool, 256> starts_{};
};

}  // namespace tavika
