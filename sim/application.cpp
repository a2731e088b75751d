#include "application.h"

#include "desktopDevices/devices.h"

std::unique_ptr<Application> Application::create(const Platform& platform, const QString& workingDir,
                                                 Dialogs& dialogs, QString* error)
{
    std::unique_ptr<Simulator> simulator = Simulator::create(platform, workingDir, dialogs, error);
    if (!simulator)
        return nullptr;
    return std::make_unique<Application>(std::move(simulator));
}

Application::Application(std::unique_ptr<Simulator> simulator) : sim(std::move(simulator))
{
    build_devices();
    build_editor();
}

Application::~Application() = default;

// The devices: console and keypad in the OPER window, clock and delay timers, tones, the
// reader link and the system call, with the machine's hooks pointed at them.
void Application::build_devices()
{
    Machine& machine = *sim->machine;
    MemoryMap& map = *sim->memoryMap;
    MachineView& view = *sim->view;
    dev = std::make_unique<Devices>(Devices::Parts{
        sim->operWindow, ClockDisplay::Labels{*sim->keyCanvas, [&view] { view.changed(); }}, [&map](int reel, int pos) { map.move_tape(reel, pos); },
        [&machine] { machine.oper_clear(); }, *sim->access, sim->images, sim->style, sim->actions,
        Devices::soundFor(sim->platform.sysname)});
    dev->bind(sim->actions);
    Devices& d = *dev;
    sim->devices.clearConsole = [&d] { d.clearConsole(); };
    sim->devices.checkClock = [&d] { d.checkClock(); };
    sim->devices.setTimerRunning = [&d](bool running) { d.setTimerRunning(running); };
    sim->devices.initTime = [&d] { d.initTime(); };
    sim->devices.beforeShutdown = [&d] { d.beforeShutdown(); };
    machine.setSystem(&d.call);
    // In the OPER window the hex digits type on the keypad; the panel's keys work there too.
    PanelWindow* oper = sim->operWindow;
    oper->onKey = [panelKeys = oper->onKey, &d](int code, bool repeated) {
        return (panelKeys && panelKeys(code, repeated)) || d.oper.keyTyped(code, repeated);
    };
    // The fourth digit finishes the instruction that waits for it.
    d.keypad.wordTyped = [&machine](int word) { machine.provideInput(static_cast<Word>(word)); };
}

// The editor inside the editor window; Load... goes to the machine's loader.
void Application::build_editor()
{
    editor = std::make_unique<Editor>(
        sim->editorWindow, EditorContext{sim->dialogs, assemblerRuns, *sim->access, sim->workingDir, sim->layout.fo,
                                         sim->platform.sysname == QLatin1String("Windows"),
                                         [this] { sim->iconiseEditor(); }});
    Editor& e = *editor;
    sim->view->drawn = [&e] { e.follow_machine(); };
    // The memory map's title names the program in memory, and changes with every load and every
    // memory reset: whatever the editor loaded is gone then.
    QObject::connect(sim->memoryMapWindow, &QWidget::windowTitleChanged, editor.get(), [&e] { e.forget_listing(); });
}

void Application::start() { sim->start(); }
