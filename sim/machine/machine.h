#pragma once

#include "machine/lampBar.h"
#include "machine/machineAccess.h"
#include "machine/machineHost.h"
#include "machine/messageLine.h"
#include "machine/panelImages.h"
#include "machine/ramLocation.h"
#include "machine/style.h"
#include "machine/switchPort.h"

#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QGraphicsScene;

// The whole machine: registers, program counter and instruction register as lamp bars,
// memory as the cells of the memory map, the message line, the instruction set, run control
// and program loading. The values live in the lamps and cells themselves. The devices and the
// editor reach it through MachineAccess; the panel reads its lamps and cells directly.
class Machine : public MachineAccess {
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
    ~Machine() override;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The panel's switches.
    void setSwitches(SwitchPort& switches);

    // The key actions the machine owns, by name, for the panel's action table.
    using KeyAction = std::function<void(const QString& label)>;
    std::vector<std::pair<QString, KeyAction>> keyActions();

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

    // --- MachineAccess ---------------------------------------------------------------------
    int registerValue(int n) const override;
    bool setRegister(int n, int value) override;
    int memoryWord(int address) const override;
    void storeWord(int address, int value) override;
    void movePc(int address) override;
    void prompt(const QString& text) override;
    bool isRunning() const override { return running; }
    int dataSwitches() const override;
    int addressSwitches() const override;
    SwitchPort::Position brkSlowPosition() const override { return brkSlowState(); }
    void clearMemory() override { clr_memory(QString()); }
    void clearRegisters() override { clr_registers(QString()); }
    void loadProgram(const QString& name) override { load_program(name); }

    // LOAD MEM and the map's replacement: a new word in a cell. When the cell is the one under
    // the program counter the instruction register follows it, so STEP runs what is shown.
    void rewrite_cell(int address, const QString& word);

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
    // LOAD PRG: choose the file, reset the machine, read the files.
    void load_program(const QString& name);
    // The file a load takes: `name` when it exists, else by the file code on the DATA/BREAK
    // row or from the file dialog; nothing when there is nothing to load.
    std::optional<QString> choose_program(const QString& name);
    // Stops a run and clears memory, labels and registers for a new program.
    void reset_for_load();
    // Reads the names file and the program file at `path` into the cleared machine.
    void read_program(const QString& path);
    void boot();

    // Switch positions as run control reads them.
    int selectedRegister() const;
    SwitchPort::Position brkSlowState() const;
    SwitchPort::Position runStepState() const;

    MachineHost& host;
    const QString workingDir;

private:
    void step();
    void start_clearing();
    bool break_armed() const;
    // The program counter's lamps, its bookkeeping and its underline at an address: the one
    // way the counter moves, whether by a step, a jump, a reset or a key.
    void place_pc(int address);
    // Ends a run between ticks: the RUN/STEP key back in the middle, no tick pending.
    void stop_run();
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

    SwitchPort* switches = nullptr; // until the panel is attached: rows 0, keys in the middle
    QTimer timer;
};
