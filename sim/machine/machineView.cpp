/*
 * Turns the machine's change notices into drawing. Each notice is handed to a canvas or noted in a
 * dirty flag, then goes through changed(), which either flushes at once or, in a full-speed run,
 * leaves the drawing to a single-shot timer. flush() reads the break rows and the title from the
 * machine only then, so several changes within one frame show as their last state.
 */
#include "machine/machineView.h"

#include "machine/canvasPainter.h"

#include <algorithm>

MachineView::MachineView(Machine& machine_, DisplayList& keyPanel, const CanvasMeasure& measure,
                         const PanelStyle& style, TitleSetter setOperTitle_)
    : lampPanel(machine_, measure, style.fs), memoryMap(machine_, measure, style.fs), machine(machine_),
      setOperTitle(std::move(setOperTitle_))
{
    // The break lamp rows lie on top of the DATA/BREAK and SEL REG keys.
    const int lampBlue = 2;
    databreaklamps = std::make_unique<LampRow>(keyPanel, measure, 89, 35, 23, 16, lampBlue);
    regbreaklamps = std::make_unique<LampRow>(keyPanel, measure, 185, 175, 23, 4, lampBlue);

    frame.setSingleShot(true);
    frame.setInterval(frameMs);
    QObject::connect(&frame, &QTimer::timeout, &frame, [this] { flush(); });
    machine.setObserver(this);
}

// The machine is held by reference and outlives the view, so it must stop calling it.
MachineView::~MachineView() { machine.setObserver(nullptr); }

void MachineView::changed()
{
    if (machine.running() && machine.speed() == Machine::fullSpeed) {
        // A pending frame is left to run out: restarting it at every notice would put drawing off
        // for as long as notices came less than 16 ms apart.
        if (!frame.isActive())
            frame.start();
        return;
    }
    flush();
}

void MachineView::registerChanged(int n)
{
    lampPanel.registerChanged(n);
    changed();
}

void MachineView::cellChanged(int address)
{
    memoryMap.cellChanged(address);
    changed();
}

void MachineView::programCounterChanged()
{
    lampPanel.programCounterChanged();
    memoryMap.programCounterChanged();
    changed();
}

void MachineView::instructionChanged()
{
    lampPanel.instructionChanged();
    changed();
}

void MachineView::breakRowsChanged()
{
    dirtyBreakRows = true;
    changed();
}

void MachineView::messageChanged()
{
    memoryMap.messageChanged();
    changed();
}

void MachineView::countersChanged()
{
    dirtyCounters = true;
    changed();
}

// A run that ends shows where it ended at once, whatever the frame.
void MachineView::runStateChanged()
{
    memoryMap.runStateChanged();
    changed();
}

// Skips changed(), so the offer shows without waiting for a frame even in a full-speed run.
void MachineView::offerCell(std::optional<int> address)
{
    memoryMap.offerCell(address);
    flush();
}

void MachineView::flush()
{
    // This drawing covers whatever the pending frame was for.
    frame.stop();
    if (dirtyBreakRows) {
        dirtyBreakRows = false;
        databreaklamps->set_bits(machine.databreaklamps());
        regbreaklamps->set_bits(machine.regbreaklamps());
    }
    if (dirtyCounters) {
        dirtyCounters = false;
        if (setOperTitle)
            setOperTitle(QString::fromStdString(machine.operTitle()));
    }
    // The canvases take in their changes before the widgets paint them.
    lampPanel.refresh();
    memoryMap.refresh();
    if (lampPainter)
        lampPainter->refresh();
    if (mapPainter)
        mapPainter->refresh();
    if (keyPainter)
        keyPainter->refresh();
    if (drawn)
        drawn();
}
