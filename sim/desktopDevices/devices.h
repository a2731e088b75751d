#pragma once

#include "core/machineAccess.h"
#include "desktopDevices/clockDisplay.h"
#include "desktopDevices/hostPlayer.h"
#include "desktopDevices/operWindow.h"
#include "desktopDevices/readerSocket.h"
#include "devices/keypad.h"
#include "devices/operConsole.h"
#include "devices/systemCall.h"
#include "devices/systemClock.h"
#include "devices/tapeReader.h"
#include "devices/toneGenerator.h"

#include <functional>
#include <optional>

class ActionTable;
class MachineAccess;
class QWidget;

// Every device of the machine in one place: the OPER console and keypad, the system timer
// and delay timers, the tone generator, the reader link, and the system call that reaches
// them. Built once the panels and the machine exist; reaches the machine through its narrow
// interface only.
class Devices {
public:
    // What the devices are given from around them.
    struct Parts {
        QWidget* operWindow;
        ClockDisplay::Labels clockLabels;
        std::function<void(int reel, int pos)> moveTape;
        std::function<void()> operClear; // the machine's whole console clear
        MachineAccess& machine;
        const PanelImages& images;
        const PanelStyle& style;
        const ActionTable& actions; // what the keypad switches call
        ToneGenerator::Host sound;
    };

    explicit Devices(const Parts& parts);
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // The sound path that goes with a system name: a beep, aplay, afplay or none.
    static ToneGenerator::Host soundFor(const QString& sysname);

    // Binds the keypad switches' action and the PTR key's.
    void bind(ActionTable& actions);

    // The machine's hooks.
    void clearConsole() { console.clear(); }
    void checkClock() { clock.check_clock(machine.isRunning()); }
    void setTimerRunning(bool running) { clock.timer_running = running; }
    void initTime() { clock.init_time(); }
    void beforeShutdown() { reader.kill_ptr(); }

    MachineAccess& machine;
    OperWindow oper;
    OperConsole console;
    Keypad keypad;
    ClockDisplay clockView;
    SystemClock clock;
    HostPlayer player;
    ToneGenerator tones;
    ReaderSocket link;
    TapeReader reader;
    SystemCall call;
};
