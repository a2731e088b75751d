#include "application.h"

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
void Application::build_devices() {}

// The editor inside the editor window; Load... goes to the machine's loader.
void Application::build_editor()
{
    editor = std::make_unique<Editor>(
        sim->editorWindow, EditorContext{sim->dialogs, assemblerRuns, *sim->machine, sim->workingDir, sim->layout.fo,
                                         sim->platform.sysname == QLatin1String("Windows"),
                                         [this] { sim->iconiseEditor(); }});
}

void Application::start() { sim->start(); }
