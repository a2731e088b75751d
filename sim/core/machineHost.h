#pragma once

#include <optional>
#include <string>

// What the machine needs from whatever runs it: the windows it names, the devices' hooks, the
// boxes it asks the operator, and the clock that paces a run. The panel implements it with
// windows and a timer; the grading runner with nothing but the devices; tests fake it.
class MachineHost {
public:
    virtual ~MachineHost() = default;

    virtual void setMemoryMapTitle(const std::string& title) = 0;
    virtual void hideTapeDeck() = 0;
    // Iconify the editor window (and lower it where the platform wants that).
    virtual void iconiseEditor() = 0;
    // Empty the OPER window's console lines.
    virtual void clearConsole() = 0;
    // The system clock's once-per-tick step, its running flag, and its restart from zero.
    virtual void checkClock() = 0;
    // A host whose clock is the count of ticks itself (a grading run) knows how many of the
    // next ticks would find nothing due in checkClock: it says so here, and a long run of plain
    // instructions then hands it those ticks at once with passClock instead of a call each,
    // which was most of such a run's cost. Asked between ticks; 0 (every tick checked) suits a
    // clock that is the wall's.
    virtual long long idleClockTicks() { return 0; }
    virtual void passClock(long long ticks) { (void)ticks; }
    virtual void setTimerRunning(bool running) = 0;
    virtual void initTime() {}

    // The next tick of a run, after `ms` milliseconds; and the pending one called off. A host
    // that drives the ticks itself leaves both empty.
    virtual void scheduleTick(int ms) { (void)ms; }
    virtual void cancelTick() {}

    // A file-open dialog; nothing when the user cancels.
    virtual std::optional<std::string> openFileDialog(const std::string& title, const std::string& dir,
                                                      const std::string& filterText, const std::string& extension) = 0;
    virtual bool askOkCancel(const std::string& title, const std::string& text) = 0;
};
