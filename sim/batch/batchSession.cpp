#include "batch/batchSession.h"


namespace {

// The random numbers a program draws start from the same seed in every run, so that two
// runs of one program can be compared word for word.
constexpr std::uint32_t randomSeed = 1;

} // namespace

// Nothing is shown in a grading run: the console keeps its lines itself, the clock its time,
// and the keypad's switches all stand in the middle.
class BatchSession::SilentViews : public ConsoleView, public ClockView, public KeypadView {
public:
    void showLine(int, const QString&) override {}
    void showTime(const QString&, const QString&, const QString&) override {}
    bool showsTime() const override { return false; }
    void showDigit(int, const QString&) override {}
    SwitchPort::Position keyPosition(int, int) const override { return SwitchPort::middle; }
};

BatchSession::BatchSession(const BatchOptions& options_, const std::optional<QByteArray>& tape,
                           const QString& workingDir)
    : options(options_), views(std::make_unique<SilentViews>()), console(*views), feed(options_.keypad),
      keypad(*views, console, feed), clock(*views, [this] { return static_cast<double>(ticks) * secondsPerTick; }),
      tones(ToneGenerator::Host::aplay, recorder, recorder.timer()), link(tape),
      machine(static_cast<MachineHost&>(*this), workingDir.toStdString()), access(machine)
{
    feed.attach(keypad);
    switches.data = options.dataSwitches;
    switches.address = options.addressSwitches;
    machine.setSwitches(&switches);
    reader = std::make_unique<TapeReader>(link, access, [](int) {});
    Machine& m = machine;
    call = std::make_unique<SystemCall>(
        SystemCall::Devices{access, console, keypad, clock, tones, *reader, [](int, int) {}, [&m] { m.oper_clear(); }},
        randomSeed);
    machine.setSystem(call.get());
}

BatchSession::~BatchSession() = default;

void BatchSession::clearConsole()
{
    console.clear();
}

void BatchSession::checkClock()
{
    clock.check_clock(machine.running());
    recorder.advance(static_cast<double>(ticks) * secondsPerTick);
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
bool BatchSession::load(const QString& path)
{
    machine.reset_for_load();
    return machine.read_program(path.toStdString());
}

RunResult BatchSession::run(const QString& file)
{
    if (!load(file)) {
        RunResult result = snapshot(file);
        result.loaded = false;
        return result;
    }

    // A register break is armed as an operator arms one: SEL REG and DATA/BREAK set, the BRK
    // key put up (where it stays, or the start of the run would clear the break again).
    if (options.registerBreak) {
        switches.selected = options.registerBreak->reg;
        switches.data = options.registerBreak->value;
        switches.brk = SwitchPort::up;
        machine.set_break();
        switches.data = options.dataSwitches;
    }

    // The RUN key down: its action runs the first tick; the rest follow here, back to back.
    // The timer the first tick leaves pending never fires, as no event loop runs.
    ticks = 1;
    switches.run = SwitchPort::down;
    machine.stub("RUN");
    while (machine.running() && !feed.starved() && ticks < options.maxInstructions) {
        ++ticks;
        machine.tick();
    }

    RunResult result = snapshot(file);
    if (feed.starved())
        result.stop = QString::fromLatin1(keypadStop);
    else if (machine.running())
        result.stop = QString::fromLatin1(limitStop);
    result.halted = !machine.running() && !feed.starved() && result.stop == QLatin1String("Halt");
    return result;
}

RunResult BatchSession::snapshot(const QString& file) const
{
    RunResult result;
    result.file = file;
    result.stop = QString::fromStdString(machine.message());
    result.instructions = machine.runcount();
    result.jumps = machine.jumpcount();
    result.pc = machine.pc();
    result.ir = machine.ir();
    for (int n = 0; n < Machine::registerCount; ++n)
        result.registers[static_cast<std::size_t>(n)] = machine.reg(n);
    for (int a = 0; a < Machine::memorySize; ++a)
        result.memory[static_cast<std::size_t>(a)] = machine.cell(a).word;
    for (int i = 0; i < OperConsole::lineCount; ++i)
        result.console << console.line(i);
    result.notes = recorder.notes();
    return result;
}
