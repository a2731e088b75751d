#pragma once

#include "core/machineHost.h"
#include "core/machineObserver.h"
#include "core/programFile.h"
#include "core/stepHistory.h"
#include "core/switchPort.h"
#include "core/systemPort.h"
#include "core/word.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The machine itself, in plain values: sixteen registers, the program counter, the instruction
// register, 256 memory cells, the message line, the labels, and the bookkeeping of running,
// stepping and breaking. Everything that shows the machine watches it through
// MachineObserver; everything that changes it calls the operations below.
class Machine {
public:
    // What executing the instruction register gave: a handler's "nothing", its break result
    // (Continue for true, Break for false), Halt for the word 0000, or Waits for a call that
    // needs the operator's word before it can finish.
    enum class Result { Nothing, Continue, Break, Halt, Waits };

    // An instruction that waits for the operator's word (a keypad read), and what started it:
    // a RUN tick, a STEP, or the IR key.
    enum class Start { run, step, key };

    static constexpr int fullSpeed = 16;  // ms between ticks
    static constexpr int slowSpeed = 500; // ms between ticks with SLOW down
    static constexpr int memorySize = 256;
    static constexpr int registerCount = 16;

    struct Cell {
        Word word = 0;
        bool shown = false;    // a stored word shows, even 0000; a cleared cell shows nothing
        bool breakset = false; // the memory break mark
        bool watched = false;  // a run stops after an instruction writes the cell
    };

    Machine(MachineHost& host, std::filesystem::path workingDir);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void setSwitches(SwitchPort* switches);
    void setObserver(MachineObserver* observer);
    void setSystem(SystemPort* system);
    StepHistory& history() { return steps; }
    // Nothing before now can be stepped back into.
    void startNewHistory() { resetHistory(); }

    // --- reading the state -----------------------------------------------------------------
    Word reg(int n) const { return registers[static_cast<std::size_t>(n)]; }
    Word pc() const { return programCounter; }
    Word ir() const { return instruction; }
    const Cell& cell(int address) const { return memory[static_cast<std::size_t>(address)]; }
    int currentpc() const { return current; }
    int memoryLocation() const { return pcCell; }
    // Whether the PC underline shows: not until the first reset, load, step or jump, and not
    // after a memory reset.
    bool pcUnderlined() const { return underlined; }
    bool jumped() const { return jumpTaken; }
    bool running() const { return isRunning; }
    // Whether an instruction waits for the operator's word, and what started it.
    bool waitsForInput() const { return waiting.has_value(); }
    std::optional<Start> waitStartedBy() const
    {
        return waiting ? std::optional<Start>(waiting->start) : std::nullopt;
    }
    int speed() const { return tickDelay; }
    long long runcount() const { return runs; }
    long long jumpcount() const { return jumps; }
    // The OPER window's title: "OPER" after a console clear, the counters once a step counts.
    std::string operTitle() const;
    bool stoponbreak() const { return breakShown; }
    std::optional<int> breakreg() const { return breakRegister; }
    std::optional<Word> breakValue(int n) const { return breakValues[static_cast<std::size_t>(n)]; }
    bool breakLampLit(int n) const { return (breakLamps >> n) & 1; }
    Word databreaklamps() const { return dataBreakRow; }
    int regbreaklamps() const { return regBreakRow; }
    const Labels& labels() const { return names; }
    const std::filesystem::path& workingDir() const { return folder; }

    // The message line as it reads now; a description is written out only here.
    std::string message() const;
    const std::string& messageColour() const { return shownColour; }
    const std::string& msgcolor() const { return normalColour; }
    std::string address_name(int address) const;
    // The address as descriptions write it: hex, then the label in brackets when it has one.
    static std::string addressName(int address, const Labels& labels);

    // --- changing the state ----------------------------------------------------------------
    // A register write, as its lamps take it: negative values in two's complement, longer ones
    // cut to their top sixteen binary digits. False when the value meets the register's armed
    // break value, which lights its break lamp.
    bool setRegister(int n, long long value);
    // A word into a cell, shown; the cell's break mark stays.
    void storeWord(int address, Word word);
    // LOAD MEM and the map's replacement: a new word in a cell. When the cell is the one under
    // the program counter the instruction register follows it, so STEP runs what is shown.
    void rewrite_cell(int address, Word word);
    void setBreakMark(int address, bool on);
    void setWatchMark(int address, bool on);
    // The program counter moved to an address with its underline; the instruction register
    // fetches the word there and the message line describes it.
    void movePc(int address);
    // The IR key: a word into the instruction register, executed at once; the counter stays.
    Result loadInstruction(Word word);
    // LOAD REG: a register written from the panel; a break value only lights the lamp.
    void loadRegister(int n, Word word);
    void prompt(std::string_view text);
    // A passing colour (pink, yellow); restoreMessageColour goes back to msgcolor.
    void setMessageColour(std::string_view colour);
    void restoreMessageColour();
    void setLabel(int address, std::string label);

    // --- the instruction set ---------------------------------------------------------------
    Result decode_ir();
    bool decode_ram(int address);
    // The description of any word, as the memory map shows it: the message line's new text.
    std::string show_hint(Word word);
    // The sentence for a word: `indexed` is the address an indexed form works on. Empty for a
    // call to the devices that has none.
    static std::string describe(Word word, int indexed, const Labels& labels, const SystemPort* system);
    // The sentence for a word as the machine stands now: an indexed form names the cell its
    // registers point at before the word runs.
    std::string description(Word word) const { return describe(word, indexedAddress(word), names, system); }

    // --- run control -----------------------------------------------------------------------
    void stub(std::string_view label);
    // One tick, then the next one scheduled through the host while the run goes on.
    void run();
    // One tick only; true when the run goes on.
    bool tick();
    // Up to `most` ticks back to back, the machine left as that many tick() calls would leave
    // it; returns how many ran. Returns early once the run stops, and after a tick that called
    // the devices, so that a runner can look at them between ticks. With no observer and no
    // history (a runner that draws nothing), ticks of plain instructions take a short way that
    // skips what only a view, the history or an operator at the keys would notice.
    long long runTicks(long long most);
    template <bool quiet = false>
    void inc_pc()
    {
        if (jumpTaken) {
            ++jumps;
            jumpTaken = false;
            return;
        }
        // The program counter never wraps: at the top of memory it stays put.
        place_pc<quiet>(std::min(programCounter + 1, memorySize - 1));
    }
    void set_break();
    void clear_break_lamps();
    void clr_memory();
    void clr_registers();
    void oper_clear();
    // Ends a run between ticks, quietly: the shutdown and a load use it.
    void stopRun();
    // Undoes the last executed instruction; false when there is none to undo. An instruction
    // that waits for the operator's word is taken back instead, and a run waiting on it stops.
    bool stepBack();
    // Step over: on a `jlk` or `jlki` word, a run until the PC comes back to the word after it,
    // as many calls deep as the call makes; on any other word a STEP.
    void stepOver();
    // Step out: a run until the call the PC stands in returns, the word after its `jlk`. False,
    // with nothing run, when no call in the history is still open.
    bool stepOut();
    // Run to: a run that stops when the PC reaches `address`, as at a memory break mark, or
    // at any other stop before; the stop is for this run only and marks no cell.
    void runTo(int address);
    // The address the open call returns to, found in the history: the word after the newest
    // `jlk` that no jump has come back to.
    std::optional<int> openCallReturn() const;

    // --- run-time checks -------------------------------------------------------------------
    // Off unless asked for. On, a run stops with a sentence on the message line before a word
    // reads a register or cell that nothing wrote since the last reset, before it executes a
    // cell the program stored as data, and after a jump into a cell nothing filled. Switching
    // them on starts from what stands now: registers and cells holding a word count as written.
    void setRunChecks(bool on);
    bool runChecks() const { return checks.has_value(); }

    // --- input that waits ------------------------------------------------------------------
    // The word the waiting instruction asked for: it finishes exactly where it would have gone
    // on, and a run that it held goes on. With no word (a runner that has none left to give) it
    // finishes writing nothing. Nothing happens when no instruction waits.
    void provideInput(std::optional<Word> word);
    // The waiting instruction taken back as though it had not begun: its register is not
    // written, the counters stand as before it, and a run it held goes on at its next tick.
    // False when none waited.
    bool cancelInput();
    // The operator moved a panel key: a run that waits notices at once what its next tick
    // would, a RUN/STEP key no longer down, and stops.
    void switchesMoved();

    // --- loading ---------------------------------------------------------------------------
    // LOAD PRG: choose the file, reset the machine, read the files.
    void load_program(const std::string& name);
    // The file a load takes: `name` when it exists, else by the file code on the DATA/BREAK
    // row or from the file dialog; nothing when there is nothing to load.
    std::optional<std::string> choose_program(const std::string& name);
    // Stops a run and clears memory, labels and registers for a new program.
    void reset_for_load();
    // Reads the names file and the program file at `path` into the cleared machine; false
    // when the load failed (the message line says why).
    bool read_program(const std::string& path);
    // Whether the last program read had more than memory holds: its first 256 words loaded,
    // the rest never read.
    bool programCut() const { return loadCut; }
    void boot();

    // Switch positions as run control reads them; all in the middle and every row 0 until a
    // panel is attached.
    int dataSwitches() const { return switches ? switches->dataRow() : 0; }
    int addressSwitches() const { return switches ? switches->addressRow() : 0; }
    int selectedRegister() const { return switches ? switches->selectedRegister() : 0; }
    SwitchPort::Position brkSlowState() const { return switches ? switches->brkSlow() : SwitchPort::middle; }
    SwitchPort::Position runStepState() const { return switches ? switches->runStep() : SwitchPort::middle; }

private:
    // What the message line holds: a plain text, "Running", or a word to describe when read.
    struct Message {
        enum class Kind { text, running, word } kind = Kind::text;
        std::string text;
        Word word = 0;
        int indexed = 0;
    };

    // What a waiting instruction needs to finish or to be taken back.
    struct InputWait {
        Start start;
        Word word;                                 // the instruction
        std::optional<StepHistory::Step> before;   // its step, recorded once it finishes
        long long runsBefore;
        bool titledBefore;
        StepHistory::Step::Break breakAtWait; // to tell a break the operator arms meanwhile
    };

    // `quiet`: no observer to tell and no history to record, as in a run of ticks that takes
    // the short way; the same instruction set compiled without those checks.
    template <bool quiet = false>
    std::optional<bool> execute(Word word);
    // Opcode 4 through the devices; a call that needs input sets `inputAsked`.
    std::optional<bool> callSystem(int d, int s, int t);
    void beginWait(Start start, long long runsBefore, bool titledBefore);
    // The waiting instruction taken back, with nothing scheduled; what it was, if any.
    std::optional<InputWait> takeBackInput();
    // The rest of a tick and of a step after their instruction executed.
    bool finishTick(Result result);
    void finishStep();
    // During a run the line reads "Running" whatever is described: nothing to do then.
    void describeWord(Word word)
    {
        if (!(isRunning && line.kind == Message::Kind::running))
            describeStopped(word);
    }
    void describeStopped(Word word);
    template <bool quiet = false>
    void jump(int address)
    {
        place_pc<quiet>(address);
        jumpTaken = true;
    }
    template <bool quiet = false>
    void place_pc(int address)
    {
        current = address;
        programCounter = static_cast<Word>(address);
        pcCell = address;
        underlined = true;
        if (!quiet && observer)
            observer->programCounterChanged();
    }
    template <bool quiet = false>
    void fetch()
    {
        instruction = memory[static_cast<std::size_t>(pcCell)].word;
        if (!quiet && observer)
            observer->instructionChanged();
    }
    // What the run-time checks know: which registers and cells something wrote, and which
    // cells the program stored as data.
    struct Checks {
        std::uint16_t registersWritten = 0;
        std::bitset<memorySize> cellsWritten;
        std::bitset<memorySize> data;
        std::optional<int> passed; // the word a check stopped on, let through by the next tick
    };
    // The sentence for what the word at the PC is about to do wrong, if anything.
    std::optional<std::string> checkBefore();
    std::optional<std::string> checkJump() const;
    void stopOnCheck(const std::string& sentence);

    // A word into a register, the break lamp lit when it is the register's break value; false
    // when it is.
    template <bool quiet = false>
    bool writeRegister(int n, Word word)
    {
        const auto index = static_cast<std::size_t>(n);
        if (!quiet && checks)
            checks->registersWritten |= static_cast<std::uint16_t>(1u << n);
        if (!quiet && steps.enabled())
            steps.record({StepHistory::Change::Kind::reg, static_cast<std::uint8_t>(n), registers[index], word, false, false});
        registers[index] = word;
        const bool broke = breakValues[index] == word;
        if (broke)
            breakLamps |= static_cast<std::uint16_t>(1u << n);
        if (!quiet && observer)
            observer->registerChanged(n);
        return !broke;
    }
    // A word stored so that the cell shows it.
    template <bool quiet = false>
    void storeShown(int address, Word word)
    {
        if constexpr (quiet) {
            Cell& target = memory[static_cast<std::size_t>(address)];
            target.word = word;
            target.shown = true;
        } else {
            store(address, word, true);
            if (memory[static_cast<std::size_t>(address)].watched)
                watchWritten = address;
            if (checks)
                checks->data.set(static_cast<std::size_t>(address));
        }
    }
    bool quietTicks(SwitchPort::Position brkSlow) const;
    // A run of step over or step out: the call the word just executed made, or the return it
    // reached; true when the outermost call has returned and the run stops.
    bool returnedFromCall();
    void runUntilReturn(std::vector<int> calls);
    // A run started as the RUN key starts it, for step over, step out and run to.
    void startRun();
    // How a tick ends a run: on a register break, or before a word that stops it.
    void stopOnBreak();
    void stopBeforeNext();
    // A watched cell written by the instruction the tick just executed.
    void stopOnWatch(int address);
    void stepOnce();
    void start_clearing();
    bool break_armed() const;
    void stopRunStepKey();
    void stopBrkSlowKey();
    // The break register's break lamp goes out; its break value stays.
    void putOutBreakLamp();
    void setRunning(bool on);
    void countersChanged();
    void resetHistory();
    void beginStep();
    // The machine's small state as it stands, as a step records it.
    StepHistory::Step smallState() const;
    // Puts the small state back; the break with it unless `withBreak` is false. Tells the views.
    void restoreSmallState(const StepHistory::Step& state, bool withBreak);
    // F7 over a step undone: its writes and the state it left, played back. False when no step
    // was undone.
    bool replayStep();
    void endStep();
    StepHistory::Step::Break breakNow() const;
    int indexedAddress(Word word) const;
    void store(int address, Word word, bool shown);
    void setNormalColour(std::string_view colour);

    MachineHost& host;
    const std::filesystem::path folder;
    SwitchPort* switches = nullptr;
    MachineObserver* observer = nullptr;
    SystemPort* system = nullptr;
    StepHistory steps;
    std::optional<InputWait> waiting;
    bool inputAsked = false; // set by a device call that needs input, until its caller looks
    // While step over or step out runs: the return addresses of the calls it is inside, the
    // outermost first; nothing while no such run goes on. Any stop ends it.
    std::optional<std::vector<int>> returns;
    std::optional<int> runToAddress; // the stop of a run to, while one goes on
    Word executedWord = 0; // the word a run's tick executes, and its address
    int executedAt = 0;
    std::optional<int> watchWritten; // the watched cell the executing instruction wrote
    int watchCount = 0;              // cells watched: while any is, every tick looks for writes
    std::optional<Checks> checks;    // the run-time checks, when switched on

    std::array<Word, registerCount> registers{};
    std::array<std::optional<Word>, registerCount> breakValues{};
    std::uint16_t breakLamps = 0;
    Word programCounter = 0;
    Word instruction = 0;
    std::array<Cell, memorySize> memory{};
    Labels names;
    Message line;
    std::string normalColour = "limegreen";
    std::string shownColour = "limegreen";
    bool colourPassing = false; // the line shows another colour than msgcolor

    // Program-counter bookkeeping.
    int current = 0;
    int pcCell = 0;
    bool underlined = false;
    bool jumpTaken = false;

    // Run state.
    bool isRunning = false;
    int tickDelay = fullSpeed;
    long long runs = 0;
    long long jumps = 0;
    bool countersTitled = false;
    bool breakShown = false;
    bool loadCut = false;
    std::optional<int> breakRegister;
    Word dataBreakRow = 0;
    int regBreakRow = 0;
};
