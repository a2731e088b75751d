#pragma once

#include "editor/editor.h"
#include "editor/processRunner.h"
#include "panel/simulator.h"

#include <memory>

class Devices;
class Dialogs;
struct Platform;

// The simulator put together: the front panel with its machine, the devices and the editor,
// each wired to the others here and nowhere else. main() builds one; so do the tests that
// drive the whole program.
class Application {
public:
    // Loads the images of the working directory and builds everything; on an unreadable image
    // it builds nothing and says why in *error.
    static std::unique_ptr<Application> create(const Platform& platform, const QString& workingDir, Dialogs& dialogs,
                                               QString* error);

    explicit Application(std::unique_ptr<Simulator> simulator);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the windows and starts the boot program when there is one.
    void start();
    // Whether the program has already been asked to end (its main window closed), perhaps
    // before the main event loop has started.
    bool finished() const { return sim->finished(); }

    Simulator& simulator() { return *sim; }
    Devices& devices() { return *dev; }

private:
    void build_devices();
    void build_editor();

    std::unique_ptr<Simulator> sim;
    std::unique_ptr<Devices> dev;
    QtProcessRunner assemblerRuns;
    std::unique_ptr<Editor> editor;
};
