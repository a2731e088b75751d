#pragma once

#include "canvas/lampPanelCanvas.h"
#include "canvas/lampRow.h"
#include "canvas/memoryMapCanvas.h"
#include "core/machine.h"
#include "core/machineObserver.h"
#include "machine/panelImages.h"
#include "machine/style.h"

#include <QString>
#include <QTimer>

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CanvasWidget;

// The machine as the panels draw it: the register, program counter and instruction lamp bars,
// the break lamp rows, the memory map's cells with the PC underline, the message line and the
// OPER window's title. It holds no value of its own: it is told what changed and draws that
// from the machine. While a run goes on at full speed it draws at most once a display frame;
// a stopped machine, a step and a slow run show every change at once. The memory map is kept
// as plain data (MemoryMapCanvas) and painted by the canvas widgets it is given.
class MachineView : public MachineObserver {
public:
    using TitleSetter = std::function<void(const QString&)>;

    static constexpr int frameMs = 16;

    // The break lamp rows go on the key panel's list, over what it holds by then.
    MachineView(Machine& machine, DisplayList& keyPanel, const CanvasMeasure& measure, const PanelStyle& style,
                TitleSetter setOperTitle);
    ~MachineView() override;
    MachineView(const MachineView&) = delete;
    MachineView& operator=(const MachineView&) = delete;

    // Draws whatever changed since the last time.
    void flush();

    // The cell whose replacement the memory map offers shows yellow until it is answered.
    void offerCell(std::optional<int> address);
    // Something the machine does not tell of changed on a canvas (the tape deck): drawn at
    // once, or at the next frame during a full-speed run.
    void changed();
    // The widgets that paint the lamp panel and the memory map; each is painted at every flush
    // that changed its canvas.
    void paintLampsOn(CanvasWidget* widget) { lampPainter = widget; }
    void paintMapOn(CanvasWidget* widget) { mapPainter = widget; }
    void paintKeysOn(CanvasWidget* widget) { keyPainter = widget; }

    RegisterBar& reg(int n) { return lampPanel.reg(n); }

    // Told after every drawing: the editor follows the PC from here, so that during a
    // full-speed run it is asked at most once a frame, never at each tick.
    std::function<void()> drawn;

    LampPanelCanvas lampPanel;
    MemoryMapCanvas memoryMap;
    std::unique_ptr<RegisterBar>& pc = lampPanel.pc;
    std::unique_ptr<RegisterBar>& ir = lampPanel.ir;
    std::unique_ptr<LampRow> databreaklamps;
    std::unique_ptr<LampRow> regbreaklamps;
    std::array<std::unique_ptr<ramLocation>, Machine::memorySize>& memory = memoryMap.memory;
    std::vector<RegisterBar*>& lampBars = lampPanel.lampBars; // r0..r15, pc, ir: what DEC/BIN acts on
    MessageLine& message = memoryMap.message;

    // MachineObserver
    void registerChanged(int n) override;
    void cellChanged(int address) override;
    void programCounterChanged() override;
    void instructionChanged() override;
    void breakRowsChanged() override;
    void messageChanged() override;
    void countersChanged() override;
    void runStateChanged() override;

private:

    Machine& machine;
    TitleSetter setOperTitle;
    QTimer frame;

    bool dirtyBreakRows = false, dirtyCounters = false;
    CanvasWidget* lampPainter = nullptr;
    CanvasWidget* mapPainter = nullptr;
    CanvasWidget* keyPainter = nullptr;
};
