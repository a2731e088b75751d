#pragma once

// The machine core with stand-in switches, a host that records what the machine asked of it,
// and a working folder of its own that is removed afterwards.

#include "core/machine.h"
#include "core/switchPort.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

class FakeHost : public MachineHost {
public:
    struct Dialog {
        std::string title, dir, filterText, extension;
    };
    struct Box {
        std::string title, text;
        bool operator==(const Box&) const = default;
    };

    void setMemoryMapTitle(const std::string& title) override { memoryMapTitle = title; }
    void hideTapeDeck() override { ++tapeDeckHidden; }
    void iconiseEditor() override { ++editorIconised; }
    void clearConsole() override { ++consoleCleared; }
    void checkClock() override { ++clockChecks; }
    void setTimerRunning(bool on) override { timerRunning = on; }
    void initTime() override { ++timeInits; }
    // One pending tick at most, as a single-shot timer holds one: scheduling again replaces it.
    void scheduleTick(int ms) override
    {
        pendingTick = ms;
        scheduled.push_back(ms);
    }
    void cancelTick() override { pendingTick.reset(); }
    std::optional<std::string> openFileDialog(const std::string& title, const std::string& dir,
                                              const std::string& filterText, const std::string& extension) override
    {
        dialogs.push_back({title, dir, filterText, extension});
        if (dialogAnswers.empty())
            return std::nullopt; // cancelled
        std::string answer = dialogAnswers.front();
        dialogAnswers.erase(dialogAnswers.begin());
        return answer;
    }
    bool askOkCancel(const std::string& title, const std::string& text) override
    {
        boxes.push_back({title, text});
        return okCancelAnswer;
    }

    std::string memoryMapTitle = "MEMORY MAP";
    int tapeDeckHidden = 0, editorIconised = 0, consoleCleared = 0, clockChecks = 0, timeInits = 0;
    std::optional<bool> timerRunning;
    std::optional<int> pendingTick;      // the delay of the tick the machine is waiting for
    std::vector<int> scheduled;          // every delay asked for, in order
    std::vector<std::string> dialogAnswers; // chosen paths, in order; none left: cancelled
    std::vector<Dialog> dialogs;
    std::vector<Box> boxes;
    bool okCancelAnswer = true;
};

// The panel's switches as run control and the loader see them. A key is put where a test wants
// it, and an operator's key action is the machine's action called directly.
class FakeSwitches : public SwitchPort {
public:
    int dataRow() const override { return data; }
    int addressRow() const override { return address; }
    int selectedRegister() const override { return selected; }
    Position brkSlow() const override { return brk; }
    Position runStep() const override { return run; }
    void returnBrkSlow() override { brk = middle; }
    void returnRunStep() override { run = middle; }
    void restoreBrk() override { brk = up; }
    void pressRun() override
    {
        if (run == down)
            return; // a key already down fires nothing
        run = down;
        if (onRun)
            onRun();
    }

    int data = 0, address = 0, selected = 0;
    Position brk = middle, run = middle;
    std::function<void()> onRun;
};

// How a run goes on after the RUN key's own tick: tick by tick, as the panel runs it, or in
// runs of ticks, as a runner that draws nothing does.
enum class Pace { tickByTick, inRuns };

struct RunOn {
    long long ticks = 1;         // the RUN key's tick included
    std::vector<long long> runs; // in runs: how many ticks each run of ticks took
};

// Goes on until the run stops or `limit` ticks in all have run. A run of no ticks would never
// end, so the first one ends it; the caller checks the runs' lengths.
inline RunOn runOn(Machine& machine, long long limit, Pace pace)
{
    RunOn on;
    while (machine.running() && on.ticks < limit) {
        if (pace == Pace::tickByTick) {
            machine.tick();
            ++on.ticks;
            continue;
        }
        const long long ran = machine.runTicks(limit - on.ticks);
        on.runs.push_back(ran);
        if (ran < 1)
            break;
        on.ticks += ran;
    }
    return on;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        namespace fs = std::filesystem;
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate = fs::temp_directory_path() / ("tavik-core-" + std::to_string(random()));
            if (fs::create_directory(candidate)) {
                folder = candidate;
                return;
            }
        }
        throw std::runtime_error("no temporary folder could be made");
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

struct CoreRig {
    CoreRig()
    {
        std::filesystem::create_directory(dir.path() / "programs");
        machine.setSwitches(&switches);
        switches.onRun = [this] { machine.stub("RUN"); };
    }

    // The operator's keys: each puts its key where the panel would and fires its action.
    void pressRun() { switches.pressRun(); }
    void step() { machine.stub("STEP"); }
    void slow() { switches.brk = SwitchPort::down; }
    void brk()
    {
        switches.brk = SwitchPort::up;
        machine.set_break();
    }
    void zero() { machine.clr_registers(); }
    void clearMemory() { machine.clr_memory(); }
    void loadProgramKey() { machine.load_program("LOAD PRG"); }

    // Words from an address on, as LOAD MEM would store them.
    void place(std::initializer_list<int> words, int from = 0)
    {
        for (const int word : words)
            machine.storeWord(from++, static_cast<Word>(word));
    }
    // The program counter, PC cell and instruction register at an address, as LOAD PC leaves them.
    void standAt(int address) { machine.movePc(address); }
    // A register break armed with the BRK key as an operator would.
    void armBreak(int reg, int value)
    {
        switches.selected = reg;
        switches.data = value;
        brk();
    }
    // The host's timer firing: the pending tick runs, and false when none was pending.
    bool fireTick()
    {
        if (!host.pendingTick)
            return false;
        host.pendingTick.reset();
        machine.run();
        return true;
    }
    // RUN pressed, then every scheduled tick fired back to back until the run stops; the
    // number of ticks run.
    int runToStop(int limit = 10000)
    {
        pressRun();
        int ticks = 1;
        while (ticks < limit && fireTick())
            ++ticks;
        return ticks;
    }
    void writeFile(const std::string& relative, const std::string& contents)
    {
        std::ofstream file(dir.path() / relative, std::ios::binary);
        file << contents;
    }

    TemporaryFolder dir;
    FakeHost host;
    FakeSwitches switches;
    Machine machine{host, dir.path()};
};
