// Stepping, running, register breaks, the two resets and the counters.

#include "machine/machine.h"

namespace {

const QString runLabel = QStringLiteral("RUN");
const QString stepLabel = QStringLiteral("STEP");

} // namespace

// A break value stays armed in its register after the lamps have been cleared by a tick, so
// "armed" covers both the shown break and a value left behind in the break register.
bool Machine::break_armed() const
{
    return stoponbreak || (breakreg && breakreg->breakvalue != lampBar::noBreak);
}

void Machine::stub(const QString& label)
{
    if (label == stepLabel) {
        step();
    } else if (label == runLabel) {
        start_clearing();
        running = true;
        run();
    }
}

void Machine::start_clearing()
{
    if (brkSlowState() == SwitchPort::middle && break_armed()) {
        if (breakreg)
            breakreg->clear_break();
        clear_break_lamps();
    }
}

void Machine::step()
{
    if (running)
        return;
    start_clearing();
    // A break raised here only lights its lamp: the step still completes, so the next one
    // starts after the instruction that raised it.
    if (decode_ir() == Result::Halt)
        return;
    inc_pc();
    ++runcount;
    message.restoreColour();
    read_ram_location(memoryLocation, *ir);
    decode_ram(currentpc);
    write_oper_title();
}

void Machine::run()
{
    // A tick held up in a nested wait (a keypad read) may come back to a run that was ended
    // meanwhile, by the main window's close: it then schedules nothing.
    if (tick() && running)
        timer.start(speed); // measured from the end of this tick
}

bool Machine::tick()
{
    speed = brkSlowState() == SwitchPort::down ? slowSpeed : fullSpeed;
    if (brkSlowState() != SwitchPort::up && break_armed())
        clear_break_lamps();
    if (runStepState() != SwitchPort::down) {
        running = false;
        message.prompt(QStringLiteral("Halt"));
        return false;
    }
    ++runcount;
    write_oper_title();

    switch (decode_ir()) {
    case Result::Break:
        running = false;
        stopRunStepKey();
        stopBrkSlowKey();
        inc_pc();
        read_ram_location(memoryLocation, *ir);
        message.prompt(QStringLiteral("Stopped on Break"));
        return false;
    case Result::Halt:
        stop_run();
        return false;
    case Result::Continue:
    case Result::Nothing:
        break;
    }

    inc_pc();
    host.checkClock();
    message.restoreColour();
    read_ram_location(memoryLocation, *ir);
    if (decode_ram(currentpc)) {
        // A memory break mark or an illegal word at the next address: stop before it, and
        // describe it again now that the line no longer says "Running".
        running = false;
        stopRunStepKey();
        decode_ram(currentpc);
        return false;
    }
    return true;
}

void Machine::inc_pc()
{
    if (jumped) {
        ++jumpcount;
        jumped = false;
        return;
    }
    // The program counter never wraps: at the top of memory it stays put.
    place_pc(std::min(pc->get_bits() + 1, memorySize - 1));
}

void Machine::set_break(const QString&)
{
    if (breakreg)
        breakreg->clear_break_lamp();
    const int n = selectedRegister();
    regbreaklamps->set_bits(n);
    const int value = dataSwitches();
    databreaklamps->set_bits(value);
    r[n]->set_break(value);
    breakreg = r[n].get();
    stoponbreak = true;
}

void Machine::clear_break_lamps()
{
    if (breakreg)
        breakreg->clear_break_lamp();
    databreaklamps->set_bits(0);
    regbreaklamps->set_bits(0);
    stoponbreak = false;
}

void Machine::oper_clear()
{
    // The console, counters and clock are kept while BRK or SLOW is selected, so a break or
    // a slow run can be followed across resets.
    if (brkSlowState() != SwitchPort::middle)
        return;
    host.clearConsole();
    host.setOperTitle(QStringLiteral("OPER"));
    runcount = 0;
    jumpcount = 0;
    host.initTime();
}

void Machine::write_oper_title()
{
    host.setOperTitle(QStringLiteral("Instructions:%1 Jumps:%2").arg(runcount).arg(jumpcount));
}

void Machine::stop_run()
{
    running = false;
    timer.stop();
    stopRunStepKey();
    host.setTimerRunning(false);
}

void Machine::clr_memory(const QString&)
{
    // A run cannot go on in a cleared memory: it ends here, so that the message line below
    // shows what a stopped machine shows rather than "Running".
    if (running)
        stop_run();
    oper_clear();
    labels.clear();
    message.msgcolor = QStringLiteral("limegreen");
    message.restoreColour();
    for (auto& cell : memory) {
        cell->clr_data();
        cell->clear_break();
    }
    memory[memoryLocation]->clear_underline();
    memoryLocation = 0;
    read_ram_location(0, *ir);
    message.prompt(QString());
    host.hideTapeDeck();
    host.setMemoryMapTitle(QStringLiteral("MEMORY MAP"));
}

void Machine::clr_registers(const QString&)
{
    oper_clear();
    // Only a break shown on the lamp rows moves the BRK/SLOW key; every register's break
    // value ends just below anyway.
    if (stoponbreak) {
        clear_break_lamps();
        stopBrkSlowKey();
        stoponbreak = false;
    }
    for (auto& reg : r) {
        reg->set_bits(0);
        reg->clear_break();
    }
    host.setTimerRunning(false);
    // A jump keyed into the instruction register is forgotten with the registers, so the
    // next step runs word 0 once and counts no jump.
    jumped = false;
    message.restoreColour();
    movePc(0);
}
