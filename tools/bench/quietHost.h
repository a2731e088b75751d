#pragma once

#include "machine/machineHost.h"

// A host for benchmarks: no windows to title, no devices, and every box cancelled.
class QuietHost : public MachineHost {
public:
    void setMemoryMapTitle(const QString&) override {}
    void setOperTitle(const QString&) override {}
    void hideTapeDeck() override {}
    void iconiseEditor() override {}
    void clearConsole() override {}
    void checkClock() override {}
    void setTimerRunning(bool) override {}
    std::optional<QString> openFileDialog(const QString&, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    bool askOkCancel(const QString&, const QString&) override { return false; }
    void showInfo(const QString&, const QString&) override {}
    void processEvents() override {}
};
