#pragma once

#include "machine/lampBar.h"
#include "machine/machineHost.h"
#include "machine/messageLine.h"
#include "machine/panelImages.h"
#include "machine/panelSwitches.h"
#include "machine/ramLocation.h"
#include "machine/style.h"

#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ActionTable;
class QGraphicsScene;

// The whole machine: registers, program counter and instruction register as lamp bars,
// memory as the cells of the memory map, the message line, the instruction set, run control
// and program loading. The values live in the lamps and cells themselves.
class Machine {
public:
    // What executing the instruction register gave: a handler's "nothing", its break result
    // (Continue for true, Break for false), or Halt for the word 0000.
    enum class Result { Nothing, Continue, Break, Halt };

    using Handler = std::optional<bool> (Machine::*)(int nib0, int nib1, int nib2, bool hint);

    static constexpr int fullSpeed = 16;  // ms between ticks
    static constexpr int slowSpeed = 500; // ms between ticks with SLOW down
    static constexpr int memorySize = 256;

    Machine(QGraphicsScene* lampPanel, QGraphicsScene* keyPanel, QGraphicsScene* memoryMap,
            const PanelImages& images, const PanelStyle& style, MachineHost& host, const QString& workingDir);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void setSwitches(const PanelSwitches& switches);
    void bindActions(ActionTable& actions);

    lampBar& reg(int n) { return *r[n]; }

    // --- machine state -------------------------------------------------------------------
    std::array<std::unique_ptr<lampBar>, 16> r;
    std::unique_ptr<lampBar> pc;
    std::unique_ptr<lampBar> ir;
    std::unique_ptr<lampBar> databreaklamps;
    std::unique_ptr<lampBar> regbreaklamps;
    std::array<std::unique_ptr<ramLocation>, memorySize> memory;
    std::vector<lampBar*> lampBars; // r0..r15, pc, ir: what DEC/BIN acts on
    MessageLine message;
    std::map<int, QString> labels;

    // Program-counter bookkeeping.
    int currentpc = 0;
    int memoryLocation = 0;
    bool jumped = false;

    // Run state.
    bool running = false;
    int speed = fullSpeed;
    int runcount = 0;
    int jumpcount = 0;
    bool stoponbreak = false;
    lampBar* breakreg = nullptr;

    // The system call (opcode 4), supplied by the devices; empty means opcode 4 shows no
    // description and does nothing.
    std::function<std::optional<bool>(int nib0, int nib1, int nib2, bool hint)> sys;

    // --- machine state operations ----------------------------------------------------------
    QString address_name(int address) const;
    void read_ram_location(int address, lampBar& destination);
    // The word a cell holds: nothing when its text is not four hex digits (a damaged cell),
    // which reads as 0 and is described and stopped at as an illegal word.
    std::optional<int> cellWord(int address) const;
    int cell_value(int address) const;

    // --- instruction set -------------------------------------------------------------------
    static const std::array<Handler, 16> code;
    Result decode_ir();
    bool decode_ram(int address);
    QString show_hint(const QString& word);

    std::optional<bool> hlt(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> add(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> sub(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> mul(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> sys_call(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> jmp(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> jp(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> djnz(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> jlk(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> ld(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> st(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> lda(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> _xor(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> _and(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> shr(int nib0, int nib1, int nib2, bool hint);
    std::optional<bool> shl(int nib0, int nib1, int nib2, bool hint);
    void jump(int address);

    // --- run control -----------------------------------------------------------------------
    void stub(const QString& label);
    void run();   // one tick, then the next one scheduled on the timer while the run goes on
    bool tick();  // one tick only; true when the run goes on
    void inc_pc();
    void set_break(const QString& label);
    void clear_break_lamps();
    void clr_memory(const QString& label);
    void clr_registers(const QString& label);
    void oper_clear();
    void write_oper_title();
    // Whether the next tick is waiting on the timer, and after how many milliseconds.
    bool tickPending() const { return timer.isActive(); }
    int tickInterval() const { return timer.interval(); }
    Qt::TimerType tickTimerType() const { return timer.timerType(); }
    void stopTicking() { timer.stop(); }

    // --- loading ---------------------------------------------------------------------------
    void load_program(const QString& name);
    void boot();

    // Switch positions as run control reads them; a missing key counts as in the middle.
    int dataSwitches() const;
    int addressSwitches() const;
    int selectedRegister() const;
    int brkSlowState() const;
    int runStepState() const;

    MachineHost& host;
    const QString workingDir;

private:
    void step();
    void start_clearing();
    bool break_armed() const;
    void move_underline(int to);
    int indexed_or_direct(int nib0, int nib1, int nib2) const;
    QString indexed_suffix(int nib0, int nib1, int nib2) const;
    // The destination register and address of an address-taking instruction, and the address
    // as its description writes it (with the indexing registers in the indexed form).
    struct Addressed {
        int d;
        int a;
        QString where;
    };
    Addressed addressed(int nib0, int nib1, int nib2) const;
    std::optional<bool> writeRegister(int n, int value);
    void stopRunStepKey();
    void stopBrkSlowKey();

    PanelSwitches switches;
    QTimer timer;
};
