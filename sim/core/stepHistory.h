#pragma once

#include "core/word.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

// What each executed instruction changed, so that it can be undone: the machine's small state
// as it stood before the instruction, and the old value of every register and cell it wrote.
// Bounded: the oldest steps are forgotten first. Off unless someone wants to step back.
class StepHistory {
public:
    // An instruction writes at most two registers or one cell; room for a few more.
    static constexpr int maxChanges = 4;
    static constexpr std::size_t defaultLimit = 65536;

    struct Change {
        enum class Kind : std::uint8_t { reg, cell } kind;
        std::uint8_t index;
        Word word;
        bool shown; // cells only
    };

    // The machine before the instruction, apart from the registers and cells it wrote.
    struct Step {
        Word pc, ir;
        std::uint8_t currentpc, memoryLocation;
        bool jumped, stoponbreak, underlined, countersTitled;
        // The step stopped a run on a register break and took the BRK/SLOW key down from BRK.
        bool brkReturned = false;
        std::int8_t breakreg; // -1: none
        Word databreaklamps;
        std::uint8_t regbreaklamps;
        std::uint16_t breakLamps; // bit n: REG-n's break lamp lit
        std::optional<Word> breakValue; // of `breakreg`
        long long runcount, jumpcount;
        // The break as the instruction left it: an operator who arms another break after it
        // keeps that break when the step is undone.
        struct Break {
            bool shown;
            std::int8_t reg;
            std::optional<Word> value;
            bool operator==(const Break&) const = default;
        } breakAfter{};
        std::uint8_t changeCount = 0;
        std::array<Change, maxChanges> changes{};
    };

    explicit StepHistory(std::size_t limit = defaultLimit) : limit(limit) {}

    bool enabled() const { return on; }
    void enable(bool wanted)
    {
        on = wanted;
        if (!on)
            clear();
    }

    void clear()
    {
        steps.clear();
        open = false;
    }

    // A new step begins; its changes follow until the next begins.
    void begin(const Step& before)
    {
        if (steps.size() == limit)
            steps.pop_front();
        steps.push_back(before);
        steps.back().changeCount = 0;
        open = true;
    }

    // The old value of something the open step writes; only the first write of each thing in a
    // step counts, as that is the value to return to.
    void record(Change change)
    {
        if (!open)
            return;
        Step& step = steps.back();
        for (int i = 0; i < step.changeCount; ++i)
            if (step.changes[i].kind == change.kind && step.changes[i].index == change.index)
                return;
        if (step.changeCount == maxChanges) {
            // More than an instruction can write: this step cannot be undone, nor anything
            // before it.
            clear();
            return;
        }
        step.changes[step.changeCount++] = change;
    }

    // The step was not an instruction after all (a halt word): nothing to undo.
    void drop()
    {
        if (open && !steps.empty())
            steps.pop_back();
        open = false;
    }
    void close() { open = false; }
    // The step being recorded, to complete as it closes.
    Step* openStep() { return open && !steps.empty() ? &steps.back() : nullptr; }

    std::size_t size() const { return steps.size(); }
    // The steps kept, the newest at 0.
    const Step& recent(std::size_t back) const { return steps[steps.size() - 1 - back]; }
    std::size_t capacity() const { return limit; }
    static constexpr std::size_t bytesPerStep() { return sizeof(Step); }

    std::optional<Step> takeLast()
    {
        if (steps.empty())
            return std::nullopt;
        Step last = steps.back();
        steps.pop_back();
        open = false;
        return last;
    }

private:
    std::deque<Step> steps;
    std::size_t limit;
    bool on = false;
    bool open = false;
};
