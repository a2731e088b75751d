#pragma once

#include "canvas/displayList.h"
#include "canvas/keyPanelCanvas.h"
#include "canvas/keypadCanvas.h"
#include "canvas/lampRow.h"
#include "canvas/lampPanelCanvas.h"
#include "canvas/memoryMapCanvas.h"
#include "canvas/memoryMapPresses.h"
#include "canvas/operConsoleCanvas.h"
#include "core/coreAccess.h"
#include "core/machine.h"
#include "core/machineHost.h"
#include "core/machineObserver.h"
#include "devices/keypad.h"
#include "devices/operConsole.h"
#include "devices/readerLink.h"
#include "devices/systemCall.h"
#include "devices/systemClock.h"
#include "devices/tapeReader.h"
#include "devices/toneGenerator.h"
#include "pageKeys.h"
#include "switches/actionTable.h"
#include "switches/keyPanel.h"
#include "switches/panelKeyActions.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Courier as the page's canvases draw it, measured without asking the browser: every character
// 0.6 of the font's size wide, lines 1.133 of it high (the metrics of Courier and of the
// monospace faces that stand in for it). Pictures are the sizes the page found its images to be.
class PageMeasure : public CanvasMeasure {
public:
    explicit PageMeasure(std::map<std::string, Size> pictures);

    static double pixels(int points) { return points * 4.0 / 3.0; }

    Size text(int points, const std::string& text) const override;
    int digitWidth(int points) const override;
    int lineHeight(int points) const override;
    Size picture(const std::string& name) const override;

private:
    std::map<std::string, Size> pictures;
};

// The machine of the page, with the page as its host: its devices, its key panel and its
// canvases. No call waits: the page schedules each tick of a run after the delay the machine
// asks for, and a keypad read leaves the machine waiting while the page goes on. The reader
// link is answered by the page's reader area, in the same page.
class PageMachine : public MachineHost, public MachineObserver {
public:
    // The answer of the page's reader for one request word: nothing when it gave none.
    using ReaderRequest = std::function<std::optional<std::string>(const std::string& word)>;

    PageMachine(std::map<std::string, CanvasMeasure::Size> pictures, ReaderRequest readerRequest);
    ~PageMachine() override;
    PageMachine(const PageMachine&) = delete;
    PageMachine& operator=(const PageMachine&) = delete;

    // The boot program: programs/programb.vxh, when the programs folder holds one, loaded and
    // run as the desktop loads and runs the working folder's.
    void boot();
    // The next tick of a run, when the page's timer for it fires.
    void tick();
    // Loads a hex program file (and its names file) of the programs folder as LOAD PRG does,
    // without running it.
    void load(const std::string& path);
    // The pointer's button pressed or released at (x, y) of the key panel.
    void pointer(bool press, int x, int y, int button);
    // A function key of the panel by name; false for any other. What is left for the page to
    // do goes into `effect`.
    bool functionKey(const std::string& name, bool repeated, FunctionKeyEffect& effect);
    // The pointer's button pressed or released at (x, y) of the memory map: the replacement it
    // offers, which the page asks about in its "About to" box and answers with answerOffer().
    std::optional<MemoryMapPresses::Offer> memoryPointer(bool press, int x, int y, int button);
    void answerOffer(bool replace);
    // The pointer's button pressed or released at (x, y) of the OPER window's keypad side.
    void keypadPointer(bool press, int x, int y, int button);

    // Both canvases whole, as they stand; what changed is handed over by the next reply.
    nlohmann::json canvases();
    // What the page is to do after a call: the canvases' changed items and areas, the tick
    // to schedule or call off, the titles.
    nlohmann::json reply();
    // The machine's state as the page reads it back (the tests read lamps and cells from it).
    nlohmann::json state() const;
    // What the editor's source lines follow the machine by, and how many loads and memory
    // clears have given the memory map a title so far.
    MachineAccess& machineAccess() { return access; }
    int memoryTitlesGiven() const { return memoryTitles; }

    // MachineHost
    void setMemoryMapTitle(const std::string& title) override;
    void hideTapeDeck() override;
    void iconiseEditor() override {}
    void clearConsole() override;
    void checkClock() override;
    void setTimerRunning(bool running) override;
    void initTime() override;
    void scheduleTick(int ms) override;
    void cancelTick() override;
    std::optional<std::string> openFileDialog(const std::string& title, const std::string& dir,
                                              const std::string& filterText, const std::string& extension) override;
    bool askOkCancel(const std::string& title, const std::string& text) override;

    // MachineObserver
    void registerChanged(int n) override { lampPanel.registerChanged(n); }
    void cellChanged(int address) override { memoryMap.cellChanged(address); }
    void programCounterChanged() override;
    void instructionChanged() override { lampPanel.instructionChanged(); }
    void messageChanged() override { memoryMap.messageChanged(); }
    void countersChanged() override { titleChanged = true; }
    void breakRowsChanged() override { breakRows = true; }
    void runStateChanged() override { memoryMap.runStateChanged(); }

private:
    class Views;
    class Link;
    class Sound;
    void bindMachineActions();
    void notesDue();
    void refresh();

    PageMeasure measure;
    std::unique_ptr<Views> views;
    std::unique_ptr<Link> link;
    std::unique_ptr<Sound> sound;
    OperConsole console;
    Keypad keypad;
    SystemClock clock;
    // Notes whose ends are due at a time on the clock: checked at every tick.
    std::vector<std::pair<double, std::function<void()>>> noteEnds;
    ToneGenerator tones;
    Machine machine;
    CoreAccess access;
    ActionTable actions;
    KeyPanel keyPanel;
    TapeReader reader;
    SystemCall call;
    LampPanelCanvas lampPanel;
    MemoryMapCanvas memoryMap;
    MemoryMapPresses mapPresses;
    PanelKeyActions panelKeyActions;
    KeyPanelCanvas keys;
    // On top of the DATA/BREAK and SEL REG keys, added last as the desktop adds them.
    LampRow dataBreakLamps;
    LampRow registerBreakLamps;
    KeypadSwitches keypadKeys;
    KeypadCanvas pad;
    OperConsoleCanvas consoleCanvas;

    // The tick the page is to schedule (its delay) or call off, since the last reply.
    enum class TickOrder { none, schedule, cancel };
    TickOrder tickOrder = TickOrder::none;
    int tickDelay = 0;
    bool titleChanged = true;
    bool breakRows = false;
    std::string memoryTitle = "MEMORY MAP";
    int memoryTitles = 0;
};
