#pragma once

#include "core/word.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

// What each executed instruction changed, so that it can be undone and then done again exactly
// as it was: the machine's small state as it stood before the instruction, and the old and new
// value of every register and cell it wrote. The steps undone stay, to be replayed, until a new
// instruction runs or the history is cleared; the state after a step is the state before the
// next one, and after the newest step the tip kept when it was undone. Bounded: the oldest
// steps are forgotten first. Off unless someone wants to step back.
class StepHistory {
public:
    // An instruction writes at most two registers or one cell; room for a few more.
    static constexpr int maxChanges = 4;
    static constexpr std::size_t defaultLimit = 65536;

    struct Change {
        enum class Kind : std::uint8_t { reg, cell } kind;
        std::uint8_t index;
        Word word;  // before the step
        Word after; // as the step left it
        bool shown; // cells only
        bool afterShown;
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
        done = 0;
        open = false;
    }

    // A new step begins; its changes follow until the next begins. The steps undone before it
    // can no longer be replayed: what runs now runs anew.
    void begin(const Step& before)
    {
        dropUndone();
        if (steps.size() == limit)
            steps.pop_front();
        steps.push_back(before);
        steps.back().changeCount = 0;
        done = steps.size();
        open = true;
    }

    // Something the open step writes, with its value before and after the write; the first
    // write of each thing in a step keeps the value to return to, the last the one to replay.
    void record(Change change)
    {
        if (!open)
            return;
        Step& step = steps.back();
        for (int i = 0; i < step.changeCount; ++i)
            if (step.changes[i].kind == change.kind && step.changes[i].index == change.index) {
                step.changes[i].after = change.after;
                step.changes[i].afterShown = change.afterShown;
                return;
            }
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
        if (open && !steps.empty()) {
            steps.pop_back();
            done = steps.size();
        }
        open = false;
    }
    void close() { open = false; }
    // The step being recorded, to complete as it closes.
    Step* openStep() { return open && !steps.empty() ? &steps.back() : nullptr; }

    // The steps that can be undone; and those undone that can be replayed.
    std::size_t size() const { return done; }
    std::size_t undone() const { return steps.size() - done; }
    // The steps done, the newest at 0.
    const Step& recent(std::size_t back) const { return steps[done - 1 - back]; }
    std::size_t capacity() const { return limit; }
    static constexpr std::size_t bytesPerStep() { return sizeof(Step); }

    // The newest step done, to undo; `now` is the machine as it stands, kept as the state to
    // replay up to when that step is the newest of all.
    std::optional<Step> undo(const Step& now)
    {
        open = false;
        if (done == 0)
            return std::nullopt;
        if (done == steps.size())
            tip = now;
        --done;
        return steps[done];
    }

    // The oldest step undone, to do again: its changes, and the state it left.
    struct Replay {
        Step step;
        Step after;
    };
    std::optional<Replay> redo()
    {
        open = false;
        if (done == steps.size())
            return std::nullopt;
        ++done;
        return Replay{steps[done - 1], done < steps.size() ? steps[done] : tip};
    }

    // The operator changed the machine: the steps undone cannot be replayed over it.
    void dropUndone()
    {
        steps.resize(done);
    }

private:
    std::deque<Step> steps;
    std::size_t done = 0; // steps[0, done) are done; the rest were undone
    Step tip{};
    std::size_t limit;
    bool on = false;
    bool open = false;
};
