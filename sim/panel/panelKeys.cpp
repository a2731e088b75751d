/*
 * Maps Qt key codes to member actions through one static table. A press is looked up there,
 * checked against functionKeys for whether it may repeat, and then run; the actions work on the
 * simulator's key panel, machine or windows. The simulator is held by reference and its members
 * are read only when an action runs.
 */
#include "panel/panelKeys.h"

#include "panel/simulator.h"
#include "switches/functionKeys.h"

const std::vector<PanelKeys::Binding>& PanelKeys::bindings()
{
    static const std::vector<Binding> table = {
        {Qt::Key_F1, "F1", &PanelKeys::showKeys},
        {Qt::Key_F2, "F2", &PanelKeys::showEditor},
        {Qt::Key_F3, "F3", &PanelKeys::showMemoryMap},
        {Qt::Key_F4, "F4", &PanelKeys::showOper},
        {Qt::Key_F5, "F5", &PanelKeys::runOrStop},
        {Qt::Key_F6, "F6", &PanelKeys::slowOnOff},
        {Qt::Key_F7, "F7", &PanelKeys::step},
        {Qt::Key_F8, "F8", &PanelKeys::stepBack},
        {Qt::Key_F10, "F10", &PanelKeys::stepOver},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F11).toCombined(), "Shift+F11", &PanelKeys::stepOut},
        {Qt::Key_F9, "F9", &PanelKeys::watchCell},
    };
    return table;
}

PanelKeys::PanelKeys(Simulator& simulator) : sim(simulator) {}

bool PanelKeys::press(int code, bool repeated)
{
    // The code must match with its modifiers, so Shift+F5 is not F5, and F11 counts only with
    // Shift.
    for (const Binding& binding : bindings())
        if (binding.key == code) {
            const functionKeys::FunctionKey* described = functionKeys::find(binding.name);
            // A name that functionKeys does not know still acts on the first press, but never on a
            // repeat.
            if (!repeated || (described && described->repeats))
                (this->*binding.action)();
            // An ignored repeat also counts as taken, so the window does not pass it on as an
            // unused key.
            return true;
        }
    return false;
}

QString PanelKeys::listing()
{
    // The text comes from functionKeys, not from bindings(), so a key added to the table alone is
    // not listed.
    return QString::fromStdString(functionKeys::listing());
}

namespace {

// Iconified or under another window, it comes back where it was and takes the keys.
void bringToFront(QWidget* window)
{
    // Only the minimized bit is cleared, so a maximized window stays maximized.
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
    functionKeys::stepOver(*sim.machine);
}

void PanelKeys::stepOut()
{
    functionKeys::stepOut(*sim.machine);
}

// The pointer's buttons on the memory map all have their work already; a watch is set from the
// keyboard.
void PanelKeys::watchCell()
{
    functionKeys::watchCell(*sim.machine);
}

void PanelKeys::showKeys()
{
    sim.dialogs.showInfo(sim.mainWindow.get(), QStringLiteral("Keys"), listing());
}

void PanelKeys::showEditor() { bringToFront(sim.editorWindow); }

void PanelKeys::showMemoryMap() { bringToFront(sim.memoryMapWindow); }

void PanelKeys::showOper() { bringToFront(sim.operWindow); }
