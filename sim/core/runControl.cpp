// Stepping, running, register breaks, the two resets, the counters and stepping back.

#include "core/machine.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::string_view runLabel = "RUN";
constexpr std::string_view stepLabel = "STEP";

} // namespace

// A break value stays armed in its register after the lamps have been cleared by a tick, so
// "armed" covers both the shown break and a value left behind in the break register.
bool Machine::break_armed() const
{
    return breakShown || (breakRegister && breakValues[static_cast<std::size_t>(*breakRegister)]);
}

void Machine::stopRunStepKey()
{
    if (switches)
        switches->returnRunStep();
}

void Machine::stopBrkSlowKey()
{
    if (switches)
        switches->returnBrkSlow();
}

void Machine::setRunning(bool on)
{
    if (isRunning == on)
        return;
    isRunning = on;
    if (!on) {
        returns.reset();
        runToAddress.reset();
    }
    if (observer)
        observer->runStateChanged();
}

void Machine::countersChanged()
{
    countersTitled = true;
    if (observer)
        observer->countersChanged();
}

void Machine::stub(std::string_view label)
{
    if (label == stepLabel) {
        stepOnce();
    } else if (label == runLabel) {
        // A read that STEP left waiting is taken back: the run starts from it, and it asks again.
        cancelInput();
        start_clearing();
        setRunning(true);
        run();
    }
}

void Machine::start_clearing()
{
    if (brkSlowState() == SwitchPort::middle && break_armed()) {
        if (breakRegister) {
            breakValues[static_cast<std::size_t>(*breakRegister)].reset();
            putOutBreakLamp();
        }
        clear_break_lamps();
    }
}

// The machine as it stands before an instruction, for stepping back over it.
void Machine::beginStep()
{
    steps.begin(smallState());
}

StepHistory::Step Machine::smallState() const
{
    StepHistory::Step before{};
    before.pc = programCounter;
    before.ir = instruction;
    before.currentpc = static_cast<std::uint8_t>(current);
    before.memoryLocation = static_cast<std::uint8_t>(pcCell);
    before.jumped = jumpTaken;
    before.stoponbreak = breakShown;
    before.underlined = underlined;
    before.countersTitled = countersTitled;
    before.breakreg = static_cast<std::int8_t>(breakRegister.value_or(-1));
    before.databreaklamps = dataBreakRow;
    before.regbreaklamps = static_cast<std::uint8_t>(regBreakRow);
    before.breakLamps = breakLamps;
    if (breakRegister)
        before.breakValue = breakValues[static_cast<std::size_t>(*breakRegister)];
    before.runcount = runs;
    before.jumpcount = jumps;
    return before;
}

StepHistory::Step::Break Machine::breakNow() const
{
    StepHistory::Step::Break now{breakShown, static_cast<std::int8_t>(breakRegister.value_or(-1)), std::nullopt};
    if (breakRegister)
        now.value = breakValues[static_cast<std::size_t>(*breakRegister)];
    return now;
}

void Machine::endStep()
{
    if (StepHistory::Step* open = steps.openStep())
        open->breakAfter = breakNow();
    steps.close();
}

void Machine::stepOnce()
{
    // A STEP while an instruction waits for its word would run that instruction a second time.
    if (isRunning || waiting)
        return;
    if (replayStep())
        return;
    if (steps.enabled())
        beginStep();
    start_clearing();
    // A break raised here only lights its lamp: the step still completes, so the next one
    // starts after the instruction that raised it.
    const Result result = decode_ir();
    if (result == Result::Halt) {
        steps.drop();
        return;
    }
    if (result == Result::Waits) {
        beginWait(Start::step, runs, countersTitled);
        return;
    }
    finishStep();
}

void Machine::finishStep()
{
    inc_pc();
    ++runs;
    restoreMessageColour();
    fetch();
    decode_ram(current);
    countersChanged();
    endStep();
}

void Machine::run()
{
    if (tick() && isRunning)
        host.scheduleTick(tickDelay); // measured from the end of this tick
}

bool Machine::tick()
{
    if (waiting) {
        // The word that comes finishes a run's tick; a read keyed into the instruction
        // register during a run ends as the run moves on.
        if (waiting->start == Start::run)
            return false;
        takeBackInput();
    }
    const SwitchPort::Position brkSlow = brkSlowState();
    tickDelay = brkSlow == SwitchPort::down ? slowSpeed : fullSpeed;
    if (runStepState() != SwitchPort::down) {
        if (brkSlow != SwitchPort::up && break_armed())
            clear_break_lamps();
        setRunning(false);
        prompt("Halt");
        return false;
    }
    if (checks)
        if (const std::optional<std::string> sentence = checkBefore()) {
            stopOnCheck(*sentence);
            return false;
        }
    if (steps.enabled())
        beginStep();
    if (brkSlow != SwitchPort::up && break_armed())
        clear_break_lamps();
    const bool titled = countersTitled;
    ++runs;
    countersChanged();
    executedWord = instruction;
    executedAt = current;
    watchWritten.reset();

    const Result result = decode_ir();
    if (result == Result::Waits) {
        // The tick ends here; the word that comes finishes it.
        beginWait(Start::run, runs - 1, titled);
        return false;
    }
    return finishTick(result);
}

bool Machine::finishTick(Result result)
{
    switch (result) {
    case Result::Break:
        stopOnBreak();
        endStep();
        return false;
    case Result::Halt:
        steps.drop();
        stopRun();
        host.setTimerRunning(false);
        return false;
    case Result::Waits:
        return false;
    case Result::Continue:
    case Result::Nothing:
        break;
    }

    const bool jumpedNow = jumpTaken;
    inc_pc();
    host.checkClock();
    restoreMessageColour();
    fetch();
    endStep();
    // The write is what the student asked to see, so it is told before a mark or an illegal
    // word at the next address would be.
    if (const std::optional<int> written = std::exchange(watchWritten, std::nullopt)) {
        stopOnWatch(*written);
        return false;
    }
    if (checks && jumpedNow)
        if (const std::optional<std::string> sentence = checkJump()) {
            stopOnCheck(*sentence);
            return false;
        }
    if (decode_ram(current)) {
        stopBeforeNext();
        return false;
    }
    if (returns && returnedFromCall()) {
        stopBeforeNext();
        return false;
    }
    if (runToAddress == current) {
        stopBeforeNext();
        return false;
    }
    return true;
}

bool Machine::returnedFromCall()
{
    if (executedWord >> 12 == 8) {
        // The link a call writes: 256 after the top cell, which the PC never reaches.
        returns->push_back(executedAt + 1);
        return false;
    }
    if (!returns->empty() && current == returns->back())
        returns->pop_back();
    return returns->empty();
}

void Machine::startRun()
{
    if (switches && runStepState() != SwitchPort::down)
        switches->pressRun(); // the RUN key goes down as for RUN, and its action starts the run
    else
        stub(runLabel);
}

void Machine::runUntilReturn(std::vector<int> calls)
{
    returns = std::move(calls);
    startRun();
    if (!isRunning)
        returns.reset();
}

void Machine::runTo(int address)
{
    if (isRunning || waiting)
        return;
    runToAddress = address;
    startRun();
    if (!isRunning)
        runToAddress.reset();
}

void Machine::stepOver()
{
    if (isRunning || waiting)
        return;
    if (instruction >> 12 != 8) {
        stepOnce();
        return;
    }
    runUntilReturn({}); // the call it runs pushes its own return
}

bool Machine::stepOut()
{
    if (isRunning || waiting)
        return false;
    const std::optional<int> address = openCallReturn();
    if (!address)
        return false;
    runUntilReturn({*address});
    return true;
}

std::optional<int> Machine::openCallReturn() const
{
    // Newest first: a jump that lands on the word after an older call is that call's return.
    std::vector<int> landings;
    int landing = current;
    for (std::size_t back = 0; back < steps.size(); ++back) {
        const StepHistory::Step& step = steps.recent(back);
        const int at = step.currentpc;
        if (step.ir >> 12 == 8) {
            const auto returned = std::find(landings.begin(), landings.end(), at + 1);
            if (returned == landings.end())
                return at + 1;
            landings.erase(returned);
        } else if (landing != at + 1) {
            landings.push_back(landing);
        }
        landing = at;
    }
    return std::nullopt;
}

void Machine::stopOnBreak()
{
    setRunning(false);
    stopRunStepKey();
    if (StepHistory::Step* open = steps.openStep())
        open->brkReturned = brkSlowState() == SwitchPort::up;
    stopBrkSlowKey();
    inc_pc();
    fetch();
    prompt("Stopped on Break");
}

// A memory break mark or an illegal word at the next address: the run stops before it, and
// the word is described again now that the line no longer says "Running".
void Machine::stopBeforeNext()
{
    setRunning(false);
    stopRunStepKey();
    decode_ram(current);
}

// The run stands after the writing instruction, the next word fetched, as after a register
// break; RUN goes on from there.
void Machine::stopOnWatch(int address)
{
    setRunning(false);
    stopRunStepKey();
    prompt("Stopped on Watch: " + address_name(address) + " written by " + address_name(executedAt) + ": "
           + hex4(executedWord));
}

void Machine::putOutBreakLamp()
{
    if (!breakRegister)
        return;
    breakLamps &= static_cast<std::uint16_t>(~(1u << *breakRegister));
    if (observer)
        observer->registerChanged(*breakRegister);
}

void Machine::set_break()
{
    steps.dropUndone(); // a step replayed now would pass over the new break
    putOutBreakLamp();
    const int n = selectedRegister() & 15;
    const Word value = static_cast<Word>(dataSwitches());
    regBreakRow = n;
    dataBreakRow = value;
    breakValues[static_cast<std::size_t>(n)] = value;
    breakRegister = n;
    breakShown = true;
    if (observer)
        observer->breakRowsChanged();
}

void Machine::clear_break_lamps()
{
    putOutBreakLamp();
    dataBreakRow = 0;
    regBreakRow = 0;
    breakShown = false;
    if (observer)
        observer->breakRowsChanged();
}

void Machine::oper_clear()
{
    // The console, counters and clock are kept while BRK or SLOW is selected, so a break or
    // a slow run can be followed across resets.
    if (brkSlowState() != SwitchPort::middle)
        return;
    host.clearConsole();
    runs = 0;
    jumps = 0;
    countersTitled = false;
    if (observer)
        observer->countersChanged();
    host.initTime();
}

void Machine::stopRun()
{
    takeBackInput(); // a read that held the run ends with it
    setRunning(false);
    host.cancelTick();
    stopRunStepKey();
}

void Machine::clr_memory()
{
    cancelInput();
    resetHistory();
    // A run cannot go on in a cleared memory: it ends here, so that the message line below
    // shows what a stopped machine shows rather than "Running".
    if (isRunning) {
        stopRun();
        host.setTimerRunning(false);
    }
    oper_clear();
    names.clear();
    setNormalColour("limegreen");
    restoreMessageColour();
    watchCount = 0;
    if (checks)
        checks = Checks{};
    for (int a = 0; a < memorySize; ++a) {
        memory[static_cast<std::size_t>(a)] = Cell{};
        if (observer)
            observer->cellChanged(a);
    }
    pcCell = 0;
    underlined = false;
    if (observer)
        observer->programCounterChanged();
    fetch();
    prompt({});
    host.hideTapeDeck();
    host.setMemoryMapTitle("MEMORY MAP");
}

void Machine::clr_registers()
{
    cancelInput();
    resetHistory();
    oper_clear();
    // Only a break shown on the lamp rows moves the BRK/SLOW key; every register's break
    // value ends just below anyway.
    if (breakShown) {
        clear_break_lamps();
        stopBrkSlowKey();
        breakShown = false;
    }
    for (int n = 0; n < registerCount; ++n) {
        setRegister(n, 0);
        breakValues[static_cast<std::size_t>(n)].reset();
    }
    breakLamps = 0;
    if (checks)
        checks->registersWritten = 0; // cleared is not written: the program starts afresh
    for (int n = 0; n < registerCount && observer; ++n)
        observer->registerChanged(n);
    host.setTimerRunning(false);
    // A jump keyed into the instruction register is forgotten with the registers, so the
    // next step runs word 0 once and counts no jump.
    jumpTaken = false;
    restoreMessageColour();
    movePc(0);
}

bool Machine::stepBack()
{
    // The instruction that waits has not been done: undoing it is taking it back.
    if (const std::optional<InputWait> taken = takeBackInput()) {
        if (taken->start == Start::run)
            stopRun();
        restoreMessageColour();
        decode_ram(current);
        return true;
    }
    if (isRunning)
        return false;
    const std::optional<StepHistory::Step> last = steps.undo(smallState());
    if (!last)
        return false;
    for (int i = last->changeCount - 1; i >= 0; --i) {
        const StepHistory::Change& change = last->changes[static_cast<std::size_t>(i)];
        if (change.kind == StepHistory::Change::Kind::reg) {
            registers[change.index] = change.word;
            if (observer)
                observer->registerChanged(change.index);
        } else {
            memory[change.index].word = change.word;
            memory[change.index].shown = change.shown;
            if (observer)
                observer->cellChanged(change.index);
        }
    }
    // The break goes back only when it stands as the step left it; one armed since is the
    // operator's and stays.
    const bool breakAsLeft = breakNow() == last->breakAfter;
    restoreSmallState(*last, breakAsLeft);
    // The lamps show the break armed again: the key that keeps it armed at the next start goes
    // back up with it, or that start would clear what the lamps show.
    if (breakAsLeft && last->brkReturned && switches && brkSlowState() == SwitchPort::middle)
        switches->restoreBrk();
    restoreMessageColour();
    decode_ram(current);
    return true;
}

bool Machine::replayStep()
{
    const std::optional<StepHistory::Replay> replay = steps.redo();
    if (!replay)
        return false;
    const StepHistory::Step& step = replay->step;
    for (int i = 0; i < step.changeCount; ++i) {
        const StepHistory::Change& change = step.changes[static_cast<std::size_t>(i)];
        if (change.kind == StepHistory::Change::Kind::reg) {
            registers[change.index] = change.after;
            if (observer)
                observer->registerChanged(change.index);
        } else {
            memory[change.index].word = change.after;
            memory[change.index].shown = change.afterShown;
            if (observer)
                observer->cellChanged(change.index);
        }
    }
    restoreSmallState(replay->after, true);
    restoreMessageColour();
    decode_ram(current);
    // A run's stop on a register break, as the run stopped: the key down from BRK again.
    if (step.brkReturned) {
        stopBrkSlowKey();
        prompt("Stopped on Break");
    }
    return true;
}

void Machine::restoreSmallState(const StepHistory::Step& state, bool withBreak)
{
    programCounter = state.pc;
    instruction = state.ir;
    current = state.currentpc;
    pcCell = state.memoryLocation;
    jumpTaken = state.jumped;
    underlined = state.underlined;
    if (withBreak) {
        breakShown = state.stoponbreak;
        breakRegister = state.breakreg >= 0 ? std::optional<int>(state.breakreg) : std::nullopt;
        if (breakRegister)
            breakValues[static_cast<std::size_t>(*breakRegister)] = state.breakValue;
        dataBreakRow = state.databreaklamps;
        regBreakRow = state.regbreaklamps;
    }
    const std::uint16_t lampsChanged = breakLamps ^ state.breakLamps;
    breakLamps = state.breakLamps;
    runs = state.runcount;
    jumps = state.jumpcount;
    countersTitled = state.countersTitled;
    if (observer) {
        for (int n = 0; n < registerCount; ++n)
            if ((lampsChanged >> n) & 1)
                observer->registerChanged(n);
        observer->programCounterChanged();
        observer->instructionChanged();
        observer->breakRowsChanged();
        observer->countersChanged();
    }
}

// --- input that waits ----------------------------------------------------------------------

void Machine::beginWait(Start start, long long runsBefore, bool titledBefore)
{
    InputWait wait{start, instruction, std::nullopt, runsBefore, titledBefore, breakNow()};
    // Not executed until its word comes: its step goes into the history only then.
    if (const StepHistory::Step* open = steps.openStep()) {
        wait.before = *open;
        steps.drop();
    }
    waiting = wait;
    if (observer)
        observer->inputWaitChanged();
}

void Machine::provideInput(std::optional<Word> word)
{
    if (!waiting)
        return;
    const InputWait wait = *waiting;
    waiting.reset();
    if (observer)
        observer->inputWaitChanged();
    if (wait.before && steps.enabled()) {
        StepHistory::Step before = *wait.before;
        // A break armed during the wait is the operator's, as one armed before the instruction
        // began: undoing the instruction keeps it.
        if (breakNow() != wait.breakAtWait) {
            before.stoponbreak = breakShown;
            before.breakreg = static_cast<std::int8_t>(breakRegister.value_or(-1));
            before.breakValue = breakRegister ? breakValues[static_cast<std::size_t>(*breakRegister)] : std::nullopt;
            before.databreaklamps = dataBreakRow;
            before.regbreaklamps = static_cast<std::uint8_t>(regBreakRow);
        }
        steps.begin(before);
    }
    const std::optional<bool> written =
        system ? system->complete((wait.word >> 8) & 15, (wait.word >> 4) & 15, wait.word & 15, word) : std::nullopt;
    const Result result = !written ? Result::Nothing : *written ? Result::Continue : Result::Break;
    switch (wait.start) {
    case Start::run:
        if (finishTick(result) && isRunning)
            host.scheduleTick(tickDelay); // measured from the end of this tick, which ends now
        break;
    case Start::step:
        finishStep();
        break;
    case Start::key:
        break; // the IR key executes without advancing; a break only lights its lamp
    }
}

std::optional<Machine::InputWait> Machine::takeBackInput()
{
    if (!waiting)
        return std::nullopt;
    const InputWait wait = *waiting;
    waiting.reset();
    if (system)
        system->withdraw((wait.word >> 8) & 15, (wait.word >> 4) & 15, wait.word & 15);
    runs = wait.runsBefore;
    countersTitled = wait.titledBefore;
    if (observer) {
        observer->countersChanged();
        observer->inputWaitChanged();
    }
    return wait;
}

bool Machine::cancelInput()
{
    const std::optional<InputWait> taken = takeBackInput();
    if (!taken)
        return false;
    // A run that the read held goes on, as after any key between two of its ticks.
    if (taken->start == Start::run && isRunning)
        host.scheduleTick(tickDelay);
    return true;
}

void Machine::switchesMoved()
{
    if (waiting && waiting->start == Start::run && runStepState() != SwitchPort::down) {
        takeBackInput();
        tick(); // finds the RUN/STEP key out of RUN: the run ends with "Halt"
    }
}
