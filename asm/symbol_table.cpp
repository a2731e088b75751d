#include "symbol_table.h"

#include <functional>

namespace tavika {

namespace {

// Slots are kept at most half full, so a search ends after a few steps.
constexpr std::size_t smallest = 64;

}  // namespace

void SymbolTable::reserve(std::size_t count)
{
    std::size_t slot_count = smallest;
    while (slot_count < 2 * count)
        slot_count *= 2;
    if (slot_count > slots_.size())
        grow(slot_count);
}

std::size_t SymbolTable::slot_of(std::string_view name) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(name) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots_[slot];
        if (entry == 0 || entries_[entry - 1].name == name)
            return slot;
    }
}

void SymbolTable::grow(std::size_t slot_count)
{
    slots_.assign(slot_count, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        slots_[slot_of(entries_[i].name)] = static_cast<std::uint32_t>(i + 1);
}

void SymbolTable::define(const std::string& name, Value value)
{
    if (2 * (entries_.size() + 1) > slots_.size())
        grow(slots_.empty() ? smallest : 2 * slots_.size());
    const std::size_t slot = slot_of(name);
    if (slots_[slot] != 0) {
        entries_[slots_[slot] - 1].value = value;
        return;
    }
    entries_.push_back({name, value});
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    if (!name.empty())
        starts_[static_cast<unsigned char>(name.front())] = true;
}

std::optional<Value> SymbolTable::find(std::string_view name) const
{
    if (name.empty() || !starts_[static_cast<unsigned char>(name.front())])
        return std::nullopt;
    const std::uint32_t entry = slots_[slot_of(name)];
    return entry == 0 ? std::nullopt : std::optional<Value>(entries_[entry - 1].value);
}

}  // namespace tavika
