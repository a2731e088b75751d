#pragma once

// A machine built headless on plain scenes, with stand-in switches and a host that records
// what the machine asked of it.

#include "machine/machine.h"
#include "machine/switchPort.h"

#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class FakeHost : public MachineHost {
public:
    void setMemoryMapTitle(const QString& title) override { memoryMapTitle = title; }
    void setOperTitle(const QString& title) override { operTitle = title; }
    void hideTapeDeck() override { ++tapeDeckHidden; }
    void iconiseEditor() override { ++editorIconised; }
    void clearConsole() override { ++consoleCleared; }
    void checkClock() override { ++clockChecks; }
    void setTimerRunning(bool on) override { timerRunning = on; }
    void initTime() override { ++timeInits; }
    std::optional<QString> openFileDialog(const QString& title, const QString& dir, const QString& filterText,
                                          const QString& extension) override
    {
        dialogs.push_back({title, dir, filterText, extension});
        if (dialogAnswers.isEmpty())
            return std::nullopt; // cancelled
        return dialogAnswers.takeFirst();
    }
    bool askOkCancel(const QString& title, const QString& text) override
    {
        boxes.push_back({title, text});
        return okCancelAnswer;
    }
    void showInfo(const QString& title, const QString& text) override { boxes.push_back({title, text}); }
    void processEvents() override {}

    QString memoryMapTitle = QStringLiteral("MEMORY MAP");
    QString operTitle = QStringLiteral("OPER");
    int tapeDeckHidden = 0, editorIconised = 0, consoleCleared = 0, clockChecks = 0, timeInits = 0;
    std::optional<bool> timerRunning;
    QStringList dialogAnswers; // chosen paths, in order; none left means the dialog is cancelled
    std::vector<QStringList> dialogs;
    std::vector<QStringList> boxes;
    bool okCancelAnswer = true;
};

// The panel's switches as run control and the loader see them. The keys' own behaviour (pulses,
// hit zones, which position fires) is the key panel's and is tested there; here a key is put
// where a test wants it, and an operator's key action is the machine's action called directly.
class FakeSwitches : public SwitchPort {
public:
    int dataRow() const override { return data; }
    int addressRow() const override { return address; }
    int selectedRegister() const override { return selected; }
    Position brkSlow() const override { return brk; }
    Position runStep() const override { return run; }
    void returnBrkSlow() override { brk = middle; }
    void returnRunStep() override { run = middle; }
    void pressRun() override
    {
        if (run == down)
            return; // a key already down fires nothing
        run = down;
        if (onRun)
            onRun();
    }

    int data = 0, address = 0, selected = 0;
    Position brk = middle, run = middle;
    std::function<void()> onRun;
};

struct MachineRig {
    MachineRig()
    {
        QDir(dir.path()).mkdir(QStringLiteral("programs"));
        machine = std::make_unique<Machine>(&lampPanel, &keyPanel, &memoryMap, images, style, host, dir.path());
        machine->setSwitches(switches);
        switches.onRun = [this] { machine->stub(QStringLiteral("RUN")); };
    }
    ~MachineRig() { machine->stopTicking(); }

    // The operator's keys: each puts its key where the panel would and fires its action.
    void pressRun() { switches.pressRun(); }
    void step() { machine->stub(QStringLiteral("STEP")); }
    void slow() { switches.brk = SwitchPort::down; }
    void brk()
    {
        switches.brk = SwitchPort::up;
        machine->set_break(QStringLiteral("BRK"));
    }
    void zero() { machine->clr_registers(QStringLiteral("ZERO")); }
    void clearMemory() { machine->clr_memory(QStringLiteral("CLR MEM")); }
    void loadProgramKey() { machine->load_program(QStringLiteral("LOAD PRG")); }

    // Words from an address on, as LOAD MEM would store them.
    void place(std::initializer_list<int> words, int from = 0)
    {
        for (int word : words)
            machine->memory[from++]->set_data(hex4(word));
    }
    // The program counter, PC cell and instruction register at an address, as LOAD PC leaves them.
    void standAt(int address) { machine->movePc(address); }
    // A register break armed with the BRK key as an operator would.
    void armBreak(int reg, int value)
    {
        switches.selected = reg;
        switches.data = value;
        brk();
    }
    // RUN pressed, then ticks run back to back (no 16 ms wait) until the run stops.
    int runToStop(int limit = 10000)
    {
        pressRun();
        int ticks = 1;
        while (machine->running && machine->tick() && ticks < limit)
            ++ticks;
        machine->stopTicking();
        return ticks;
    }
    void writeFile(const QString& relative, const QByteArray& contents)
    {
        QFile file(QDir(dir.path()).filePath(relative));
        file.open(QIODevice::WriteOnly);
        file.write(contents);
    }
    static QString hex4(int word) { return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper(); }

    QTemporaryDir dir;
    QGraphicsScene lampPanel, keyPanel, memoryMap;
    PanelImages images = PanelImages::blank();
    PanelStyle style;
    FakeHost host;
    FakeSwitches switches;
    std::unique_ptr<Machine> machine;
};
