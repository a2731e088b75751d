#pragma once

// A machine built headless on plain scenes, with the rows and keys run control reads, set up
// as on the key panel, and a host that records what the machine asked of it.

#include "machine/machine.h"
#include "panel/actionTable.h"
#include "panel/key.h"
#include "panel/keyBar.h"

#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QTemporaryDir>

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

struct MachineRig {
    MachineRig()
    {
        QDir(dir.path()).mkdir(QStringLiteral("programs"));
        datakeys = row(90, 35, 23, 16, QStringLiteral("DATA/BREAK"));
        addresskeys = row(185, 105, 23, 8, QStringLiteral("ADDRESS"));
        controlkeys = row(185, 175, 23, 4, QStringLiteral("SEL REG"));
        masterkeys = row(380, 175, 30, 4, QStringLiteral("PROG"));
        setUp(brkSlow(), 0, "BRK", "set_break", "SLOW", "stub");
        setUp(zeroClrMem(), 3, "ZERO", "clr_registers", "CLR MEM", "clr_memory");
        setUp(ptrLoadPrg(), 3, "PTR", "ptr_load", "LOAD PRG", "load_program");
        setUp(runStep(), 2, "STEP", "stub", "RUN", "stub");
        machine = std::make_unique<Machine>(&lampPanel, &keyPanel, &memoryMap, images, style, host, dir.path());
        machine->setSwitches({datakeys.get(), addresskeys.get(), controlkeys.get(), &brkSlow(), &runStep()});
        machine->bindActions(actions);
    }
    ~MachineRig() { machine->stopTicking(); }

    key& brkSlow() { return *masterkeys->bank[0]; }
    key& zeroClrMem() { return *masterkeys->bank[1]; }
    key& ptrLoadPrg() { return *masterkeys->bank[2]; }
    key& runStep() { return *masterkeys->bank[3]; }
    std::vector<keyBar*> keygroups() { return {datakeys.get(), addresskeys.get(), controlkeys.get(), masterkeys.get()}; }

    // Words from an address on, as LOAD MEM would store them.
    void place(std::initializer_list<int> words, int from = 0)
    {
        for (int word : words)
            machine->memory[from++]->set_data(hex4(word));
    }
    // The program counter, PC cell and instruction register at an address, as LOAD PC leaves
    // them, with the description address caught up as after a step.
    void standAt(int address)
    {
        machine->pc->set_bits(address);
        machine->memory[machine->memoryLocation]->clear_underline();
        machine->memory[address]->set_underline();
        machine->memoryLocation = address;
        machine->currentpc = address;
        machine->read_ram_location(address, *machine->ir);
    }
    // A register break armed with the BRK key as an operator would.
    void armBreak(int reg, int value)
    {
        controlkeys->set_keys(reg);
        datakeys->set_keys(value);
        brkSlow().switch_up();
    }
    // RUN pressed, then ticks run back to back (no 16 ms wait) until the run stops.
    int runToStop(int limit = 10000)
    {
        runStep().switch_down();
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
    ActionTable actions;
    std::unique_ptr<keyBar> datakeys, addresskeys, controlkeys, masterkeys;
    std::unique_ptr<Machine> machine;

private:
    std::unique_ptr<keyBar> row(int x, int y, int gap, int n, const QString& caption)
    {
        return std::make_unique<keyBar>(x, y, gap, n, 3, caption, &keyPanel, images, style, actions);
    }
    static void setUp(key& k, int pulse, const char* up, const char* doUp, const char* down, const char* doDown)
    {
        k.ways = 2;
        k.pulse = pulse;
        k.set_labelUp(QString::fromLatin1(up));
        k.doUp = QString::fromLatin1(doUp);
        k.set_labelDown(QString::fromLatin1(down));
        k.doDown = QString::fromLatin1(doDown);
    }
};
