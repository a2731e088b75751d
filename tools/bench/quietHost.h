#pragma once

#include "core/machineHost.h"

// A host for benchmarks: no windows to title, no devices, and every box cancelled.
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
