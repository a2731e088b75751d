#include "panel/panelKeys.h"

#include "panel/simulator.h"
#include "switches/functionKeys.h"

const std::vector<PanelKeys::Binding>& PanelKeys::bindings()
{
    static const std::vector<Binding> table = {
        {Qt::Key_F1, "F1", "this list of keys", &PanelKeys::showKeys, false},
        {Qt::Key_F2, "F2", "the editor to the front", &PanelKeys::showEditor, false},
        {Qt::Key_F3, "F3", "the memory map to the front", &PanelKeys::showMemoryMap, false},
        {Qt::Key_F4, "F4", "the OPER window to the front", &PanelKeys::showOper, false},
        {Qt::Key_F5, "F5", "RUN; during a run, stop it (RUN/STEP key to the middle)", &PanelKeys::runOrStop, false},
        {Qt::Key_F6, "F6", "SLOW on or off (BRK/SLOW key down or to the middle)", &PanelKeys::slowOnOff, false},
        {Qt::Key_F7, "F7", "STEP: one instruction; held down, it steps on", &PanelKeys::step, true},
        {Qt::Key_F8, "F8", "step back: undo the last instruction; held down, it steps back on",
         &PanelKeys::stepBack, true},
        {Qt::Key_F10, "F10", "step over: a jlk or jlki call run whole, up to the word after it; STEP on any other word",
         &PanelKeys::stepOver, false},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F11).toCombined(), "Shift+F11",
         "step out: run until the call the PC is in returns", &PanelKeys::stepOut, false},
        {Qt::Key_F9, "F9", "watch the cell the ADDRESS row names for writes, or stop watching it",
         &PanelKeys::watchCell, false},
    };
    return table;
}

PanelKeys::PanelKeys(Simulator& simulator) : sim(simulator) {}

bool PanelKeys::press(int code, bool repeated)
{
    for (const Binding& binding : bindings())
        if (binding.key == code) {
            if (!repeated || binding.repeats)
                (this->*binding.action)();
            return true;
        }
    return false;
}

QString PanelKeys::listing()
{
    QString text;
    for (const Binding& binding : bindings())
        text += QStringLiteral("%1\t%2\n").arg(QLatin1String(binding.name), QLatin1String(binding.does));
    return text.trimmed();
}

namespace {

// Iconified or under another window, it comes back where it was and takes the keys.
void bringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void PanelKeys::runOrStop()
{
    functionKeys::downOrMiddle(sim.keyPanel->runStepKey());
}

void PanelKeys::slowOnOff()
{
    functionKeys::downOrMiddle(sim.keyPanel->brkSlowKey());
}

void PanelKeys::step()
{
    functionKeys::step(sim.keyPanel->runStepKey());
}

void PanelKeys::stepBack()
{
    functionKeys::stepBack(*sim.machine);
}

void PanelKeys::stepOver()
{
    sim.machine->stepOver();
}

void PanelKeys::stepOut()
{
    Machine& machine = *sim.machine;
    if (machine.running() || machine.waitsForInput())
        return;
    if (!machine.stepOut())
        machine.prompt(noCallToLeave);
}

// The pointer's buttons on the memory map all have their work already; a watch is set from the
// keyboard, on the cell the ADDRESS row names, as LOAD MEM stores into it.
void PanelKeys::watchCell()
{
    Machine& machine = *sim.machine;
    const int address = machine.addressSwitches();
    machine.setWatchMark(address, !machine.cell(address).watched);
}

void PanelKeys::showKeys()
{
    sim.dialogs.showInfo(sim.mainWindow.get(), QStringLiteral("Keys"), listing());
}

void PanelKeys::showEditor() { bringToFront(sim.editorWindow); }

void PanelKeys::showMemoryMap() { bringToFront(sim.memoryMapWindow); }

void PanelKeys::showOper() { bringToFront(sim.operWindow); }
