#include "batch/batchSession.h"

#include "batch/randomFill.h"
#include "batch/stopSignals.h"

#include <algorithm>
#include <chrono>

namespace {

// The random numbers a program draws start from the same seed in every run, so that two
// runs of one program can be compared word for word.
constexpr std::uint32_t randomSeed = 1;

} // namespace

// Nothing is shown in a grading run: the console keeps its lines itself, the clock its time,
// and the keypad's switches all stand in the middle.
class BatchSession::SilentViews : public ConsoleView, public ClockView, public KeypadView {
public:
    void showLine(int, const std::string&) override {}
    void showTime(const std::string&, const std::string&, const std::string&) override {}
    bool showsTime() const override { return false; }
    void showDigit(int, const std::string&) override {}
    SwitchPort::Position keyPosition(int, int) const override { return SwitchPort::middle; }
};

BatchSession::BatchSession(const RunInputs& inputs_, const std::optional<tapeunit::TapeImage>& tape,
                           const std::string& workingDir)
    : inputs(inputs_), views(std::make_unique<SilentViews>()), console(*views), feed(inputs_.keypad),
      keypad(*views, console), clock(*views, [this] { return static_cast<double>(clockTicks) * secondsPerTick; }),
      tones(ToneGenerator::Host::aplay, recorder, recorder.timer()), link(tape),
      machine(static_cast<MachineHost&>(*this), workingDir), access(machine)
{
    console.keepWritten();
    keypad.wordTyped = [this](int word) { machine.provideInput(static_cast<Word>(word)); };
    switches.data = inputs.dataSwitches;
    switches.address = inputs.addressSwitches;
    machine.setSwitches(&switches);
    reader = std::make_unique<TapeReader>(link, access, [](int) {});
    // The counter an Oper Clear resets is the panel's; grading counts what ran, so what the
    // clear took away is kept aside. With BRK up nothing is reset and nothing is kept.
    const auto operClear = [this] {
        const long long before = machine.runcount();
        machine.oper_clear();
        clearedRuns += before - machine.runcount();
    };
    call = std::make_unique<SystemCall>(
        SystemCall::Devices{access, console, keypad, clock, tones, *reader, [](int, int) {}, operClear}, randomSeed);
    machine.setSystem(call.get());
}

BatchSession::~BatchSession() = default;

void BatchSession::clearConsole()
{
    console.clear();
}

// Called once at the end of every tick that does not stop the run, whichever way the tick was
// run: the clock moves on here rather than with the runner's count, so that it is right while
// the machine runs many ticks in one go.
void BatchSession::checkClock()
{
    const double now = static_cast<double>(clockTicks) * secondsPerTick;
    clock.check_clock_at(machine.running(), now);
    recorder.advance(now);
    ++clockTicks;
}

// The ticks from the next one on whose checkClock would find nothing due. The due times give
// a guess, which the very test checkClock makes then moves to the exact tick, so a run that
// skips those ticks keeps the same time to the tick as one that checks each.
long long BatchSession::idleClockTicks()
{
    if (!machine.running())
        return 0;
    const auto idle = [this](long long tick) {
        const double now = static_cast<double>(tick) * secondsPerTick;
        return clock.idleAt(now) && recorder.idleAt(now);
    };
    if (!idle(clockTicks))
        return 0;
    // A few minutes of machine time at most, after which it is worked out again.
    constexpr long long most = 1 << 20;
    const double due = std::min(clock.dueAbout(), recorder.firstEnd()) / secondsPerTick;
    if (!(due < static_cast<double>(clockTicks + most)))
        return most;
    long long last = std::max(clockTicks, static_cast<long long>(due)); // the last idle tick
    while (last > clockTicks && !idle(last))
        --last;
    while (last + 1 < clockTicks + most && idle(last + 1))
        ++last;
    return last - clockTicks + 1;
}

// What `ticks` calls of checkClock would have done, each finding nothing due.
void BatchSession::passClock(long long ticks)
{
    if (ticks <= 0)
        return;
    clockTicks += ticks;
    const double now = static_cast<double>(clockTicks - 1) * secondsPerTick;
    if (machine.running())
        clock.taviktime = now - clock.starttime;
    recorder.keepTime(now);
}

void BatchSession::setTimerRunning(bool running)
{
    clock.timer_running = running;
}

void BatchSession::initTime()
{
    clock.init_time();
}

// LOAD PRG's reset and reading, without its choosing: the file is named, so no file code on
// the DATA/BREAK row and no dialog can stand in for it. A load that fails says so on the
// message line and leaves the memory empty.
bool BatchSession::load(const std::string& path, RunResult& result)
{
    machine.reset_for_load();
    if (!machine.read_program(path))
        return false;
    // The message that says memory is full is gone once the program runs, so a program cut
    // short by the end of memory is told in a result of its own.
    if (machine.programCut())
        result.warning = longerWarning;
    return true;
}

// A case's registers and words go in after the load, as an operator would set them on the
// panel before pressing RUN.
void BatchSession::placeInputs()
{
    // A cell the load filled shows its word, 0000 included; only the others are the program's
    // to find empty, and a program that relies on finding them zero meets other words here.
    if (inputs.fillSeed) {
        const RandomFill::Words words = RandomFill::words(*inputs.fillSeed);
        for (int n = 0; n < Machine::registerCount; ++n)
            machine.setRegister(n, words[static_cast<std::size_t>(n)]);
        for (int a = 0; a < Machine::memorySize; ++a)
            if (!machine.cell(a).shown)
                machine.storeWord(a, words[static_cast<std::size_t>(RandomFill::registerWords + a)]);
    }
    for (const auto& [n, value] : inputs.registers)
        machine.setRegister(n, value);
    for (const auto& [from, words] : inputs.memory) {
        int address = from;
        for (const int word : words)
            if (address < Machine::memorySize)
                machine.storeWord(address++, static_cast<Word>(word));
    }
    // The instruction register holds the word at the program counter: a word placed there
    // must be the one that runs.
    if (!inputs.memory.empty() || inputs.fillSeed)
        machine.movePc(machine.pc());
}

void BatchSession::tick(StepWatcher* watcher)
{
    if (watcher)
        watcher->before(machine);
    ++ticks;
    if (ticks == 1) {
        // The RUN key down: its action runs the first tick. The timer it leaves pending never
        // fires, as no event loop runs.
        switches.run = SwitchPort::down;
        machine.stub("RUN");
    } else {
        machine.tick();
    }
    // A keypad read is typed in before anyone looks, as though the instruction never waited.
    feed.answer(machine, keypad);
    if (watcher)
        watcher->after(machine);
}

RunResult BatchSession::run(const std::string& path, StepWatcher* watcher)
{
    RunResult result;
    result.file = path;
    if (!load(path, result)) {
        snapshot(result);
        result.loaded = false;
        return result;
    }
    placeInputs();

    // A register break is armed as an operator arms one: SEL REG and DATA/BREAK set, the BRK
    // key put up (where it stays, or the start of the run would clear the break again).
    if (inputs.registerBreak) {
        switches.selected = inputs.registerBreak->reg;
        switches.data = inputs.registerBreak->value;
        switches.brk = SwitchPort::up;
        machine.set_break();
        switches.data = inputs.dataSwitches;
    }

    ticks = 0;
    clearedRuns = 0;
    clockTicks = 1;
    tick(watcher);
    // A trace looks at every instruction; a plain run lets the machine take its ticks in runs,
    // stopping after each call to the devices, where the keypad may have run dry.
    // With a wall-clock bound the machine runs in slices of about a hundredth of a second,
    // the clock read between them; a slice ends where a longer run would have paused anyway.
    constexpr long long slice = 500000;
    using Clock = std::chrono::steady_clock;
    const bool bounded = inputs.maxSeconds.has_value();
    const bool sliced = bounded || inputs.stopFd >= 0;
    const Clock::time_point deadline = bounded
        ? Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*inputs.maxSeconds))
        : Clock::time_point::max();
    bool outOfTime = false;
    while (machine.running() && !feed.starved() && ticks < inputs.maxInstructions) {
        if (watcher)
            tick(watcher);
        else {
            const long long left = inputs.maxInstructions - ticks;
            ticks += machine.runTicks(sliced ? std::min(left, slice) : left);
            feed.answer(machine, keypad);
        }
        if (bounded && Clock::now() >= deadline) {
            outOfTime = true;
            break;
        }
        if ((watcher && watcher->stopWanted()) || StopSignals::raised(inputs.stopFd)) {
            outOfTime = true;
            break;
        }
    }
    // A program that reaches its halt word with the last instruction it is allowed has
    // halted, not run out of instructions.
    if (!outOfTime && machine.running() && !feed.starved() && machine.ir() == 0)
        tick(watcher);

    snapshot(result);
    if (feed.starved())
        result.stop = keypadStop;
    else if (machine.running())
        result.stop = limitStop;
    else if (machine.ir() == 0 && !machine.stoponbreak())
        // A halt describes no word when it is the run's first: the message line still holds
        // what the load said ("Store full or file error" after a load that fills memory), so a
        // halt is told by the halt word standing in the instruction register, not by the line.
        result.stop = haltStop;
    result.halted = !machine.running() && !feed.starved() && result.stop == "Halt";
    return result;
}

void BatchSession::snapshot(RunResult& result) const
{
    result.stop = machine.message();
    result.instructions = machine.runcount();
    result.executed = clearedRuns + machine.runcount();
    result.jumps = machine.jumpcount();
    result.pc = machine.pc();
    result.ir = machine.ir();
    for (int n = 0; n < Machine::registerCount; ++n)
        result.registers[static_cast<std::size_t>(n)] = machine.reg(n);
    for (int a = 0; a < Machine::memorySize; ++a)
        result.memory[static_cast<std::size_t>(a)] = machine.cell(a).word;
    for (int i = 0; i < OperConsole::lineCount; ++i)
        result.console.push_back(console.line(i));
    result.transcript = console.written();
    result.notes = recorder.notes();
}
