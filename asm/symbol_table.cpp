/*
 * Maps names to values by open addressing: the hash of a name picks a starting slot, and slot_of
 * walks on from there until it meets the name or an empty slot. Defining and finding share that
 * walk, and a definition grows the table first where needed, so that an empty slot is left to end
 * it. The slot count has to stay a power of two, because the hash is cut down to an index with a
 * mask.
 */
#include "symbol_table.h"

#include <cstring>
#include <functional>

namespace tavika {

namespace {

// Slots are kept at most three quarters full: with linear probing a search then ends after
// a few neighbouring slots, which mostly share the one cache line already fetched.
constexpr std::size_t smallest = 64;

bool over_full(std::size_t names, std::size_t slots)
{
    return 4 * names > 3 * slots;
}

}  // namespace

void SymbolTable::reserve(std::size_t count)
{
    // For 100 names this gives 256 slots: 400 exceeds 192 and then 384, three times 64 and 128.
    std::size_t slot_count = smallest;
    while (over_full(count, slot_count))
        slot_count *= 2;
    if (slot_count > slots_.size())
        grow(slot_count);
}

std::string_view SymbolTable::name_in(const Slot& slot) const
{
    if (slot.state == kept_aside) {
        std::uint32_t index = 0;
        std::memcpy(&index, slot.text, sizeof index);
        return long_names_[index];
    }
    return {slot.text, static_cast<std::size_t>(slot.state - 1)};
}

bool SymbolTable::holds(const Slot& slot, std::string_view name) const
{
    if (slot.state == empty)
        return false;
    // This has to come before the length test: 0xFF less one would pass for a length of 254, far
    // beyond `text`.
    if (slot.state == kept_aside)
        return name.size() > inline_length && name_in(slot) == name;
    return slot.state - 1u == name.size() && std::memcmp(slot.text, name.data(), name.size()) == 0;
}

std::size_t SymbolTable::slot_of(std::string_view name) const
{
    // Needs at least one slot: with none the mask would be all ones and the first access out of
    // range.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(name) & mask;; slot = (slot + 1) & mask) {
        if (slots_[slot].state == empty || holds(slots_[slot], name))
            return slot;
    }
}

void SymbolTable::place(Slot& slot, std::string_view name, Value value)
{
    slot.value = value;
    if (name.size() <= inline_length) {
        slot.state = static_cast<std::uint8_t>(name.size() + 1);
        std::memcpy(slot.text, name.data(), name.size());
        return;
    }
    slot.state = kept_aside;
    const auto index = static_cast<std::uint32_t>(long_names_.size());
    long_names_.emplace_back(name);
    std::memcpy(slot.text, &index, sizeof index);
}

void SymbolTable::grow(std::size_t slot_count)
{
    std::vector<Slot, HugePageAllocator<Slot>> old(slot_count);
    // Swapped before the loop, so that slot_of searches the new slots while `old` still holds the
    // names being moved.
    old.swap(slots_);
    for (const Slot& slot : old) {
        if (slot.state == empty)
            continue;
        // A long name keeps its place aside; only the slot moves.
        slots_[slot_of(name_in(slot))] = slot;
    }
}

void SymbolTable::define(std::string_view name, Value value)
{
    // 48 names bring 64 slots to the limit; the next call doubles them, even if it only redefines
    // a name.
    if (over_full(size_ + 1, slots_.size()))
        grow(slots_.empty() ? smallest : 2 * slots_.size());
    Slot& slot = slots_[slot_of(name)];
    if (slot.state != empty) {
        slot.value = value;
        return;
    }
    place(slot, name, value);
    ++size_;
    if (!name.empty())
        starts_[static_cast<unsigned char>(name.front())] = true;
}

std::optional<Value> SymbolTable::find(std::string_view name) const
{
    // No entry of starts_ is set before the first definition, so a table without slots is never
    // searched.
    if (name.empty() || !starts_[static_cast<unsigned char>(name.front())])
        return std::nullopt;
    const Slot& slot = slots_[slot_of(name)];
    return slot.state == empty ? std::nullopt : std::optional<Value>(slot.value);
}

}  // namespace tavika
