/*
 * Gives a test a Machine that runs without the real panel or its windows. The Machine talks to a
 * host that ignores its requests and answers its dialogs with nothing or no, and reads its
 * switches from plain fields that a test sets directly. The view draws that same Machine, and a
 * title it reports lands in a string.
 */
#pragma once

// The machine with its view, built headless on plain scenes with stand-in images, switches
// that stay where a test puts them and a host that records nothing.

#include "core/machine.h"
#include "machine/canvasPainter.h"
#include "machine/machineView.h"

#include <QTemporaryDir>

#include <memory>

class QuietHost : public MachineHost {
public:
    void setMemoryMapTitle(const std::string&) override {}
    void hideTapeDeck() override {}
    void iconiseEditor() override {}
    void clearConsole() override {}
    void checkClock() override {}
    void setTimerRunning(bool) override {}
    std::optional<std::string> openFileDialog(const std::string&, const std::string&, const std::string&,
                                              const std::string&) override
    {
        return std::nullopt;
    }
    bool askOkCancel(const std::string&, const std::string&) override { return false; }
};

class StillSwitches : public SwitchPort {
public:
    int dataRow() const override { return data; }
    int addressRow() const override { return 0; }
    int selectedRegister() const override { return selected; }
    Position brkSlow() const override { return brk; }
    Position runStep() const override { return run; }
    void returnBrkSlow() override { brk = middle; }
    void returnRunStep() override { run = middle; }
    void pressRun() override { run = down; }

    int data = 0, selected = 0;
    Position brk = middle, run = middle;
};

// Members are built in the order written: the images before their measure, the host and directory
// before the machine, and the machine and operTitle before the view, whose callback writes to
// operTitle. Moving one can hand out something not yet built.
struct MachineRig {
    MachineRig() { machine.setSwitches(&switches); }

    QTemporaryDir dir;
    DisplayList keyPanel{545, 290, "grey83"};
    PanelImages images = PanelImages::blank();
    PanelMeasure measure{images};
    PanelStyle style;
    QuietHost host;
    StillSwitches switches;
    Machine machine{host, dir.path().toStdString()};
    QString operTitle = QStringLiteral("OPER");
    MachineView view{machine, keyPanel, measure, style,
                     [this](const QString& title) { operTitle = title; }};
};
