#pragma once

#include "batch/runInputs.h"
#include "batch/batchSwitches.h"
#include "batch/keypadFeed.h"
#include "batch/noteRecorder.h"
#include "batch/tapeLink.h"
#include "devices/keypad.h"
#include "devices/operConsole.h"
#include "devices/systemCall.h"
#include "devices/systemClock.h"
#include "devices/tapeReader.h"
#include "devices/toneGenerator.h"
#include "core/machine.h"
#include "core/machineHost.h"
#include "core/coreAccess.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What one program did in a grading run.
struct RunResult {
    std::string file;     // as given on the command line
    std::string stop;     // the message line's last text, "limit", or why the load failed
    bool loaded = true;
    bool halted = false;
    long long instructions = 0; // as the OPER window's title counts them: an Oper Clear resets it
    long long executed = 0;     // every instruction that ran, whatever cleared the counters
    long long jumps = 0;
    int pc = 0;
    int ir = 0;
    std::array<int, 16> registers{};
    std::array<int, Machine::memorySize> memory{};
    std::vector<std::string> console;    // the nine lines as the console holds them at the end
    std::vector<std::string> transcript; // every line written, in order
    std::vector<NoteRecorder::Note> notes;
    std::optional<std::string> warning; // something about the load the stop does not tell
    std::vector<std::string> assembler; // what the assembler said of a source that failed
};

// Told of every instruction a run executes, just before and just after it.
class StepWatcher {
public:
    virtual ~StepWatcher() = default;
    virtual void before(const Machine& machine) = 0;
    virtual void after(const Machine& machine) = 0;
    // Asked after every instruction: true ends the run there, as a limit would.
    virtual bool stopWanted() { return false; }
};

// One program's run: a machine of its own with every device it can reach, nothing drawn,
// loaded as LOAD PRG loads and run tick after tick with no timer in between. Machine time
// moves 16 ms with every tick, so the system timer, the delay timers and the notes run at the
// speed they would on the panel, measured in instructions rather than in host time.
class BatchSession : private MachineHost {
public:
    static constexpr double secondsPerTick = Machine::fullSpeed / 1000.0;
    static constexpr const char* limitStop = "limit";
    static constexpr const char* keypadStop = "No keypad input left";
    static constexpr const char* haltStop = "Halt";

    static constexpr const char* longerWarning =
        "the program is longer than memory: only its first 256 words were loaded";

    // `tape` is the tape image as the reader has read it, or nothing when the reader link has
    // no reader.
    BatchSession(const RunInputs& inputs, const std::optional<tapeunit::TapeImage>& tape,
                 const std::string& workingDir);
    ~BatchSession() override;
    BatchSession(const BatchSession&) = delete;
    BatchSession& operator=(const BatchSession&) = delete;

    // Loads the program file `path` (relative to the working folder) and runs it.
    RunResult run(const std::string& path, StepWatcher* watcher = nullptr);

private:
    class SilentViews;

    // MachineHost: no windows, no dialogs; the device hooks go to the devices.
    void setMemoryMapTitle(const std::string&) override {}
    void hideTapeDeck() override {}
    void iconiseEditor() override {}
    void clearConsole() override;
    void checkClock() override;
    long long idleClockTicks() override;
    void passClock(long long ticks) override;
    void setTimerRunning(bool running) override;
    void initTime() override;
    std::optional<std::string> openFileDialog(const std::string&, const std::string&, const std::string&,
                                              const std::string&) override
    {
        return std::nullopt;
    }
    bool askOkCancel(const std::string&, const std::string&) override { return false; }

    bool load(const std::string& path, RunResult& result);
    void placeInputs();
    void tick(StepWatcher* watcher);
    void snapshot(RunResult& result) const;

    const RunInputs& inputs;
    long long ticks = 0;      // ticks run
    long long clearedRuns = 0; // instructions counted before an Oper Clear reset the counter
    long long clockTicks = 0; // the tick machine time stands at: 16 ms each

    BatchSwitches switches;
    std::unique_ptr<SilentViews> views;
    OperConsole console;
    KeypadFeed feed;
    Keypad keypad;
    SystemClock clock;
    NoteRecorder recorder;
    ToneGenerator tones;
    TapeLink link;
    Machine machine;
    CoreAccess access;
    std::unique_ptr<TapeReader> reader;
    std::unique_ptr<SystemCall> call;
};
