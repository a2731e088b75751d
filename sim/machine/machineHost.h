#pragma once

#include <QString>

#include <optional>

// What the machine needs from the application around it: window titles, the other windows,
// the devices' hooks, and the modal boxes. The application implements it; tests fake it.
class MachineHost {
public:
    virtual ~MachineHost() = default;

    virtual void setMemoryMapTitle(const QString& title) = 0;
    virtual void setOperTitle(const QString& title) = 0;
    virtual void hideTapeDeck() = 0;
    // Iconify the editor window (and lower it where the platform wants that).
    virtual void iconiseEditor() = 0;
    // Empty the OPER window's console lines.
    virtual void clearConsole() = 0;
    // The system clock's once-per-tick step and its running flag.
    virtual void checkClock() = 0;
    virtual void setTimerRunning(bool running) = 0;
    // Restart the system timer from zero; part of the console clear.
    virtual void initTime() {}

    // A file-open dialog; nothing when the user cancels.
    virtual std::optional<QString> openFileDialog(const QString& title, const QString& dir, const QString& filterText,
                                                  const QString& extension) = 0;
    virtual bool askOkCancel(const QString& title, const QString& text) = 0;
    virtual void showInfo(const QString& title, const QString& text) = 0;
    virtual void processEvents() = 0;
};
