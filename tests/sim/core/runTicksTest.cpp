// Ticks run back to back in one call leave the machine as the same ticks run one by one: the
// registers, memory, counters, message, keys, break lamps and clock checks, whatever stops the
// run and whether the short way or the ordinary one is taken.

#include "coreRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

struct CountingObserver : MachineObserver {
    void registerChanged(int) override { ++calls; }
    void cellChanged(int) override { ++calls; }
    void programCounterChanged() override { ++calls; }
    void instructionChanged() override { ++calls; }
    void messageChanged() override { ++calls; }
    void countersChanged() override { ++calls; }
    void runStateChanged() override { ++calls; }
    int calls = 0;
};

struct Row {
    const char* name;
    std::vector<Word> program;
    std::function<void(Machine&, FakeSwitches&)> setUp; // before RUN
    long long most;                                     // ticks allowed in all
    bool watched = false;                               // an observer attached
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// Everything a run can leave behind, as text, so that a difference shows where it is.
std::string state(const Machine& machine, const FakeSwitches& switches, const FakeHost& host, int observed)
{
    std::ostringstream out;
    for (int n = 0; n < Machine::registerCount; ++n)
        out << "REG-" << n << ' ' << machine.reg(n) << (machine.breakLampLit(n) ? " lit" : "") << '\n';
    for (int a = 0; a < Machine::memorySize; ++a)
        out << machine.cell(a).word << (a % 16 == 15 ? '\n' : ' ');
    out << "pc " << machine.pc() << " ir " << machine.ir() << " current " << machine.currentpc() << " cell "
        << machine.memoryLocation() << " jumped " << machine.jumped() << '\n'
        << "runs " << machine.runcount() << " jumps " << machine.jumpcount() << " title " << machine.operTitle() << '\n'
        << "message " << machine.message() << " in " << machine.messageColour() << '\n'
        << "running " << machine.running() << " speed " << machine.speed() << '\n'
        << "keys " << switches.run << ' ' << switches.brk << " clock checks " << host.clockChecks
        << " observed " << observed << '\n';
    return out.str();
}

std::string run(const Row& row, bool inRuns, long long* firstRun = nullptr)
{
    FakeHost host;
    FakeSwitches switches;
    CountingObserver observer;
    Machine machine(host, {});
    machine.setSwitches(&switches);
    switches.onRun = [&machine] { machine.stub("RUN"); };
    for (std::size_t a = 0; a < row.program.size(); ++a)
        machine.storeWord(static_cast<int>(a), row.program[a]);
    machine.movePc(0);
    if (row.setUp)
        row.setUp(machine, switches);
    if (row.watched)
        machine.setObserver(&observer);

    switches.pressRun();
    const RunOn on = runOn(machine, row.most, inRuns ? Pace::inRuns : Pace::tickByTick);
    for (const long long ran : on.runs)
        EXPECT_GE(ran, 1);
    if (firstRun && !on.runs.empty())
        *firstRun = on.runs.front();
    return state(machine, switches, host, observer.calls);
}

class RunTicks : public ::testing::TestWithParam<Row> {};

TEST_P(RunTicks, LeaveTheMachineAsTicksOneByOne)
{
    EXPECT_EQ(run(GetParam(), true), run(GetParam(), false));
}

// REG-1 doubles from 1 in a loop: 2, 4, 8, ...
const std::vector<Word> doubling{0xB101, 0x1111, 0x5001};

// A break on REG-1 at 0040, armed with BRK up.
void armBreakAt40(Machine& machine, FakeSwitches& switches)
{
    switches.selected = 1;
    switches.data = 0x0040;
    switches.brk = SwitchPort::up;
    machine.set_break();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunTicks,
    ::testing::Values(
        Row{"to_the_limit", doubling, {}, 50},
        Row{"to_a_halt", {0xB105, 0xB20A, 0x1312, 0x0000}, {}, 50},
        Row{"before_an_illegal_word", {0xB105, 0x0123}, {}, 50},
        Row{"on_a_register_break_with_brk_up", doubling, armBreakAt40, 100},
        Row{"before_a_memory_break_mark", {0xB103, 0x7101, 0x5001, 0x0000},
            [](Machine& machine, FakeSwitches&) { machine.setBreakMark(2, true); }, 50},
        Row{"slowly", doubling, [](Machine&, FakeSwitches& switches) { switches.brk = SwitchPort::down; }, 20},
        Row{"a_break_armed_with_brk_in_the_middle", doubling,
            [](Machine& machine, FakeSwitches& switches) {
                armBreakAt40(machine, switches);
                switches.brk = SwitchPort::middle;
            },
            100},
        Row{"watched", doubling, {}, 30, true},
        Row{"through_device_calls", {0xB101, 0x4102, 0x1111, 0x5001}, {}, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunTicks, StopAfterACallToTheDevices)
{
    // The call to the devices is the fourth tick: after the RUN key's own tick, the first run
    // of ticks ends with the call although many more are allowed.
    const Row row{"call", {0xB101, 0xB202, 0xB303, 0x4102, 0x5000}, {}, 40};
    long long firstRun = 0;
    run(row, true, &firstRun);
    EXPECT_EQ(firstRun, 3);
}

} // namespace
