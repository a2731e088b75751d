#include "panel/simulator.h"

#include "machine/namedColour.h"
#include "panel/firstPaint.h"

#include <QCoreApplication>
#include <QIcon>

namespace {

const QString closeAdvice = QStringLiteral("Use Main Tavik Window to Close Application");

QString mainTitle()
{
    return QStringLiteral("TAVIK-B v%1.%2").arg(Simulator::vmaj).arg(Simulator::vmin);
}

void paintBackground(QWidget* window, const QString& colourName)
{
    // The palette's window colour is painted by Qt when the widget fills its own background.
    window->setAutoFillBackground(true);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, namedColour(colourName));
    window->setPalette(colours);
}

} // namespace

std::unique_ptr<Simulator> Simulator::create(const Platform& platform, const QString& workingDir, Dialogs& dialogs,
                                             QString* error)
{
    // Loading is split in two, begin before the windows are built and finish after them. A failure
    // in either gives a null pointer; in the second case the finished simulator is destroyed
    // without having been shown.
    std::optional<PanelImages> images = PanelImages::begin(workingDir, error);
    if (!images)
        return nullptr;
    auto simulator = std::make_unique<Simulator>(platform, workingDir, dialogs, std::move(*images));
    // The reel frames were read on a second thread while the canvases were built.
    if (!simulator->images.finish(error))
        return nullptr;
    return simulator;
}

Simulator::Simulator(const Platform& platform_, const QString& workingDir_, Dialogs& dialogs_, PanelImages images_)
    : platform(platform_), layout(layoutFor(platform_)), style{layout.fs, layout.fo}, workingDir(workingDir_),
      dialogs(dialogs_), images(std::move(images_)), measure(images)
{
    tickTimer.setSingleShot(true);
    tickTimer.setTimerType(Qt::PreciseTimer); // never early: at most one tick per 16 ms (or 500 ms)
    QObject::connect(&tickTimer, &QTimer::timeout, &tickTimer, [this] { machine->run(); });
    sideWindowsLate.setSingleShot(true);
    QObject::connect(&sideWindowsLate, &QTimer::timeout, &sideWindowsLate, [this] { show_side_windows(); });
    create_windows();
    install_close_handling();
    editorWindow->setWindowIcon(QIcon(images.logo));
    build_canvases();
}

Simulator::~Simulator()
{
    // No tick may reach the machine while the members are being taken down.
    tickTimer.stop();
}

void Simulator::create_windows()
{
    mainWindow = std::make_unique<PanelWindow>(mainTitle(), layout.mainGeometry);
    paintBackground(mainWindow.get(), QStringLiteral("grey83"));
    mainWindow->setFocusPolicy(Qt::StrongFocus);

    // The three side windows are plain pointers because the main window, as their Qt parent,
    // deletes them.
    editorWindow = new PanelWindow(editorStartName, layout.editorGeometry, mainWindow.get());
    memoryMapWindow = new PanelWindow(QStringLiteral("MEMORY MAP"), layout.memoryMapGeometry, mainWindow.get());
    operWindow = new PanelWindow(QStringLiteral("OPER"), layout.operGeometry, mainWindow.get());

    // The map's canvas is a little narrower than its window: the rest stays black too.
    paintBackground(memoryMapWindow, QStringLiteral("Black"));
}

void Simulator::install_close_handling()
{
    mainWindow->onCloseRequest = [this] {
        tidy_up();
        return true;
    };
    // Each handler keeps its own window, so that the advice opens over the window the user tried
    // to close.
    for (PanelWindow* window : {editorWindow, memoryMapWindow, operWindow})
        window->onCloseRequest = [this, window] {
            parentfunction(window);
            return false;
        };
}

void Simulator::build_canvases()
{
    // The key panel's pictures come first: the machine view puts the break lamp rows over them.
    keyPanel = std::make_unique<KeyPanel>(actions);
    keyCanvas = std::make_unique<KeyPanelCanvas>(*keyPanel, measure, style.fs);
    keyView = new CanvasWidget(keyCanvas->list, measure, mainWindow.get());
    keyView->move(0, 330);

    machine = std::make_unique<Machine>(*this, workingDir.toStdString());
    view = std::make_unique<MachineView>(*machine, keyCanvas->list, measure, style,
                                         [this](const QString& title) { operWindow->setWindowTitle(title); });
    view->paintKeysOn(keyView);
    keyCanvas->whenKeysChange([this] { view->changed(); });
    access = std::make_unique<CoreAccess>(*machine);
    // The lamp panel and the memory map: painted from the machine view's plain pictures of them.
    lampView = new CanvasWidget(view->lampPanel.list, measure, mainWindow.get());
    view->paintLampsOn(lampView);
    memoryView = new CanvasWidget(view->memoryMap.list, measure, memoryMapWindow);
    view->paintMapOn(memoryView);
    memoryMap = std::make_unique<MemoryMap>(*machine, *view, *this);

    // What an operator's hand changes shows at once, even in the middle of a run's frame.
    keyView->onPress = [this](int px, int py, int button) {
        if (button == 1)
            keyPanel->press(px, py);
        machine->switchesMoved();
        view->flush();
    };
    keyView->onRelease = [this](int px, int py, int button) {
        if (button == 1)
            keyPanel->release(px, py);
        machine->switchesMoved();
        view->flush();
    };
    memoryView->onPress = [this](int px, int py, int button) {
        memoryMap->MemoryKeyDown(px, py, button);
        view->flush();
    };
    memoryView->onRelease = [this](int px, int py, int button) {
        memoryMap->MemoryKey1Up(px, py, button);
        view->flush();
    };

    machine->setSwitches(keyPanel.get());
    bind_machine_actions();
    panelActions = std::make_unique<PanelActions>(*machine, *view, *keyPanel);
    panelActions->bind(actions);

    // Every executed instruction is kept, so that a student can step back through it.
    machine->history().enable(true);
    panelKeys = std::make_unique<PanelKeys>(*this);
    for (PanelWindow* window : {mainWindow.get(), editorWindow, memoryMapWindow, operWindow})
        window->onKey = [this](int code, bool repeated) {
            const bool taken = panelKeys->press(code, repeated);
            if (taken) {
                machine->switchesMoved();
                view->flush();
            }
            return taken;
        };
}

// The key actions that are the machine's own: running and stepping, breaks, resets, loading.
void Simulator::bind_machine_actions()
{
    Machine& m = *machine;
    actions.bind("stub", [&m](const std::string& label) { m.stub(label); });
    actions.bind("set_break", [&m](const std::string&) { m.set_break(); });
    actions.bind("clr_memory", [&m](const std::string&) { m.clr_memory(); });
    actions.bind("clr_registers", [&m](const std::string&) { m.clr_registers(); });
    actions.bind("load_program", [&m](const std::string& label) { m.load_program(label); });
}

void Simulator::start()
{
    // The side windows are due for as long as this timer runs.
    sideWindowsLate.start(250);
    // Whichever comes first shows the side windows: this callback or the 250 ms timer. The timer
    // is the fallback, so they appear even if the callback is late.
    new FirstPaint(mainWindow.get(), [this] { showSideWindows(); });
    mainWindow->show();
    mainWindow->activateWindow();
    mainWindow->setFocus();
    machine->boot();
}

void Simulator::showSideWindows()
{
    // An idle timer means the windows were already shown or the program is ending. A callback at
    // 40 ms stops the timer and shows them; one at 300 ms finds it run out and does nothing.
    if (!sideWindowsLate.isActive())
        return;
    sideWindowsLate.stop();
    show_side_windows();
}

void Simulator::show_side_windows()
{
    // The boot program may already have shown the editor, iconified.
    for (PanelWindow* window : {editorWindow, memoryMapWindow, operWindow})
        if (!window->isVisible())
            window->show();
    // The editor and the memory map share one place. Without a boot program the student
    // starts by writing one, so the editor comes above the map instead of under it.
    if (!editorWindow->isMinimized())
        editorWindow->raise();
    mainWindow->raise();
    mainWindow->activateWindow();
}

void Simulator::tidy_up()
{
    // The devices' hook runs first, while the machine and all windows are still there.
    if (devices.beforeShutdown)
        devices.beforeShutdown();
    // A run in progress ends with the program.
    tickTimer.stop();
    machine->stopRun();
    sideWindowsLate.stop(); // windows not yet shown stay so
    for (PanelWindow* window : {editorWindow, memoryMapWindow, operWindow})
        window->hide();
    ended = true;
    QCoreApplication::quit();
}

void Simulator::parentfunction(QWidget* window)
{
    dialogs.showInfo(window, QStringLiteral("Information"), closeAdvice);
}

void Simulator::setMemoryMapTitle(const std::string& title)
{
    memoryMapWindow->setWindowTitle(QString::fromStdString(title));
}

void Simulator::hideTapeDeck()
{
    memoryMap->hideTapeDeck();
}

void Simulator::iconiseEditor()
{
    editorWindow->showMinimized();
    // On desktop Linux the iconified editor is also put beneath the other windows.
    if (platform.sysname == QLatin1String("Linux") && !platform.machine.startsWith(QLatin1String("arm")))
        editorWindow->lower();
}

void Simulator::clearConsole()
{
    // Device callbacks are optional, here and in the three methods below: with none set, the
    // machine's call does nothing.
    if (devices.clearConsole)
        devices.clearConsole();
}

void Simulator::checkClock()
{
    if (devices.checkClock)
        devices.checkClock();
}

void Simulator::setTimerRunning(bool running)
{
    if (devices.setTimerRunning)
        devices.setTimerRunning(running);
}

void Simulator::initTime()
{
    if (devices.initTime)
        devices.initTime();
}

void Simulator::scheduleTick(int ms)
{
    // Starting a running timer sets it anew, so at most one tick is pending: 500 ms asked for 10
    // ms into a 16 ms wait gives a single tick at 510 ms.
    tickTimer.start(ms);
}

void Simulator::cancelTick()
{
    tickTimer.stop();
}

std::optional<std::string> Simulator::openFileDialog(const std::string& title, const std::string& dir,
                                                     const std::string& filterText, const std::string& extension)
{
    const std::optional<QString> chosen =
        dialogs.openFile(mainWindow.get(), QString::fromStdString(title), QString::fromStdString(dir),
                         QString::fromStdString(filterText), QString::fromStdString(extension));
    // No file chosen is passed on as an empty optional, not as an empty name.
    if (!chosen)
        return std::nullopt;
    return chosen->toStdString();
}

bool Simulator::askOkCancel(const std::string& title, const std::string& text)
{
    // Only converts the texts; both overloads end in the same box over the main window.
    return askOkCancel(QString::fromStdString(title), QString::fromStdString(text));
}

bool Simulator::askOkCancel(const QString& title, const QString& text)
{
    return dialogs.askOkCancel(mainWindow.get(), title, text);
}

void Simulator::processEvents()
{
    // Waiting events are handled before this returns, timer ticks and key presses among them, so a
    // caller must expect the machine's state to have changed.
    QCoreApplication::processEvents();
}
