#pragma once

#include "core/machine.h"
#include "core/machineHost.h"
#include "core/coreAccess.h"
#include "machine/canvasPainter.h"
#include "machine/machineView.h"
#include "machine/panelImages.h"
#include "machine/style.h"
#include "panel/dialogs.h"
#include "canvas/keyPanelCanvas.h"
#include "panel/memoryMap.h"
#include "panel/panelActions.h"
#include "panel/panelKeys.h"
#include "panel/panelWindow.h"
#include "panel/platform.h"
#include "switches/actionTable.h"
#include "switches/keyPanel.h"

#include <QTimer>

#include <functional>
#include <memory>

// The whole simulator: its four windows, the panels on them, the machine and its view, and the
// timer that paces a run. Everything the program holds lives here, built in start-up order by
// the constructor.
class Simulator : public MachineHost {
public:
    static constexpr int vmaj = 3;
    static constexpr int vmin = 5;
    static inline const QString editorStartName = QStringLiteral("untitled.vxs");

    // Loads the images of the working directory and builds the simulator; on an unreadable
    // image it builds nothing and says why in *error.
    static std::unique_ptr<Simulator> create(const Platform& platform, const QString& workingDir, Dialogs& dialogs,
                                             QString* error);

    Simulator(const Platform& platform, const QString& workingDir, Dialogs& dialogs, PanelImages images);
    ~Simulator() override;
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Shows the main window and starts the boot program when there is one. The other three
    // windows follow once the main window is on the screen (or after a quarter of a second if
    // it is not painted by then): each window the window system makes and maps holds up the
    // next one's first picture.
    void start();
    // Shows the editor, memory map and OPER windows now, if start() has not yet done so.
    void showSideWindows();
    bool sideWindowsPending() const { return sideWindowsLate.isActive(); }

    // The main window's close request: ends the program.
    void tidy_up();
    // Any other window's close request: refused with a word of advice.
    void parentfunction(QWidget* window);
    bool finished() const { return ended; }

    // Filled in by the devices once they exist; until then each does nothing.
    struct DeviceHooks {
        std::function<void()> clearConsole;
        std::function<void()> checkClock;
        std::function<void(bool)> setTimerRunning;
        std::function<void()> initTime;
        std::function<void()> beforeShutdown; // tell the tape reader to quit
    } devices;

    // MachineHost
    void setMemoryMapTitle(const std::string& title) override;
    void hideTapeDeck() override;
    void iconiseEditor() override;
    void clearConsole() override;
    void checkClock() override;
    void setTimerRunning(bool running) override;
    void initTime() override;
    void scheduleTick(int ms) override;
    void cancelTick() override;
    std::optional<std::string> openFileDialog(const std::string& title, const std::string& dir,
                                              const std::string& filterText, const std::string& extension) override;
    bool askOkCancel(const std::string& title, const std::string& text) override;

    // The boxes and the event loop, for the panels.
    bool askOkCancel(const QString& title, const QString& text);
    void processEvents();

    // Whether the next tick is waiting on the timer.
    bool tickPending() const { return tickTimer.isActive(); }

    const Platform platform;
    const PlatformLayout layout;
    const PanelStyle style;
    const QString workingDir;
    Dialogs& dialogs;
    PanelImages images; // complete once create() has returned

    ActionTable actions;
    PanelMeasure measure; // the fonts and pictures the plain canvases are laid out in

    // Windows: the main window owns the other three.
    std::unique_ptr<PanelWindow> mainWindow;
    PanelWindow* editorWindow;
    PanelWindow* memoryMapWindow;
    PanelWindow* operWindow;
    CanvasWidget* lampView;
    CanvasWidget* keyView;
    CanvasWidget* memoryView;

    std::unique_ptr<Machine> machine;
    std::unique_ptr<MachineView> view;
    std::unique_ptr<MemoryMap> memoryMap;
    std::unique_ptr<CoreAccess> access; // the devices' and the editor's door to the machine
    std::unique_ptr<KeyPanel> keyPanel;
    std::unique_ptr<KeyPanelCanvas> keyCanvas; // the key panel as drawn, painted by keyView
    std::unique_ptr<PanelActions> panelActions;
    std::unique_ptr<PanelKeys> panelKeys;

private:
    QTimer sideWindowsLate; // runs from start() until the side windows are shown

    void show_side_windows();
    void create_windows();
    void install_close_handling();
    void build_canvases();

    void bind_machine_actions();

    bool ended = false;
    QTimer tickTimer;
};
