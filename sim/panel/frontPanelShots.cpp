// Renders the simulator's windows offscreen to PNG files for the front panel guide:
//   taviksim_shots RUN_DIR OUT_DIR
// It builds the real simulator on the run directory's images, toggles a small program in
// through the panel's own key actions, runs it to its halt and photographs the windows.

#include "devices/operConsole.h"
#include "desktopDevices/operWindow.h"
#include "panel/simulator.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <string_view>

namespace {

// Nobody is there to answer: every box is taken as OK, every dialog as cancelled.
class QuietDialogs : public Dialogs {
public:
    std::optional<QString> openFile(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    bool askOkCancel(QWidget*, const QString&, const QString&) override { return true; }
    void showInfo(QWidget*, const QString&, const QString&) override {}
    void showError(QWidget*, const QString&, const QString&) override {}
};

bool save(QWidget* window, const QString& path)
{
    const bool saved = window->grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// What an operator would do with the keys to put a word into the next cell.
void toggleIn(Simulator& sim, int word)
{
    KeyPanel& panel = *sim.keyPanel;
    panel.datakeys->set_keys(word);
    sim.actions.call("store_data", "MEM");
    sim.actions.call("inc_Addkeys", "INC");
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: taviksim_shots RUN_DIR OUT_DIR\n");
        return 2;
    }
    const QString runDir = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());

    QuietDialogs dialogs;
    QString error;
    auto sim = Simulator::create({QStringLiteral("Linux"), QStringLiteral("x86")}, runDir, dialogs, &error);
    if (!sim) {
        std::fprintf(stderr, "taviksim_shots: %s\n", qPrintable(error));
        return 1;
    }
    sim->start();
    Machine& m = *sim->machine;
    MachineView& view = *sim->view;
    view.flush();
    bool ok = save(sim->mainWindow.get(), out.filePath(QStringLiteral("frontpanel-booted.png")));
    ok &= save(sim->memoryMapWindow, out.filePath(QStringLiteral("frontpanel-booted-map.png")));

    // Sum 3 five times into REG-2, store it at 20 and halt: lda, lda, add, djnz, st, hlt.
    for (int word : {0xB105, 0xB303, 0x1223, 0x7102, 0xA220, 0x0000})
        toggleIn(*sim, word);
    m.setLabel(2, ".loop");
    sim->keyPanel->datakeys->set_keys(0);
    sim->actions.call("store_data", "PC");
    sim->keyPanel->runStepKey().switch_down();
    // Half way through the loop, as a frame of the run shows it.
    for (int tick = 0; tick < 6 && m.running(); ++tick)
        m.tick();
    view.flush();
    ok &= save(sim->mainWindow.get(), out.filePath(QStringLiteral("frontpanel-midrun.png")));
    ok &= save(sim->memoryMapWindow, out.filePath(QStringLiteral("frontpanel-midrun-map.png")));
    while (m.running())
        m.tick();
    sim->cancelTick();
    sim->keyPanel->datakeys->set_keys(0x1234);
    sim->keyCanvas->showClock(2, "12");
    sim->keyCanvas->showClock(1, "34");
    sim->keyCanvas->showClock(0, "56");
    sim->view->flush();

    // Two steps back from the halt, as F8 takes them: the map and the message line as they
    // stood two instructions earlier.
    sim->panelKeys->stepBack();
    sim->panelKeys->stepBack();
    view.flush();
    ok &= save(sim->memoryMapWindow, out.filePath(QStringLiteral("frontpanel-stepback.png")));
    sim->keyPanel->runStepKey().switch_up(); // STEP twice: the halt again
    sim->keyPanel->runStepKey().switch_off();
    sim->keyPanel->runStepKey().switch_up();
    sim->keyPanel->runStepKey().switch_off();

    ok &= save(sim->mainWindow.get(), out.filePath(QStringLiteral("frontpanel-main.png")));
    sim->actions.call("switch_dec", "DEC");
    ok &= save(sim->mainWindow.get(), out.filePath(QStringLiteral("frontpanel-dec.png")));

    // A memory break mark on the loop's add, as a press of the first button sets it.
    sim->memoryMap->MemoryKeyDown(view.memory[2]->x + 5, view.memory[2]->y + 5, 1);
    sim->memoryMap->MemoryKey1Up(view.memory[2]->x + 5, view.memory[2]->y + 5, 1);
    ok &= save(sim->memoryMapWindow, out.filePath(QStringLiteral("frontpanel-memorymap.png")));
    // A watch on cell 20, where the program stores, as F9 sets it with 20 on the ADDRESS row.
    sim->machine->setWatchMark(0x20, true);
    view.flush();
    ok &= save(sim->memoryMapWindow, out.filePath(QStringLiteral("frontpanel-watch.png")));
    sim->machine->setWatchMark(0x20, false);

    sim->memoryMap->move_tape(0, 0x0100);
    sim->memoryMap->move_tape(2, 0x0020);
    sim->memoryMap->move_tape(5, 0x2000);
    sim->memoryMap->move_tape(4, 0x000A);
    sim->memoryMap->move_tape(9, 0x0005);
    ok &= save(sim->memoryMapWindow, out.filePath(QStringLiteral("frontpanel-tapedeck.png")));

    // From the start again, run until the PC reaches the marked add.
    sim->keyPanel->datakeys->set_keys(0);
    sim->actions.call("store_data", "PC");
    sim->keyPanel->runStepKey().switch_down();
    while (m.running())
        m.tick();
    sim->cancelTick();
    view.flush();
    ok &= save(sim->mainWindow.get(), out.filePath(QStringLiteral("frontpanel-break.png")));
    ok &= save(sim->memoryMapWindow, out.filePath(QStringLiteral("frontpanel-break-map.png")));

    sim->actions.call("switch_bin", "BIN");
    view.flush();
    ok &= save(sim->mainWindow.get(), out.filePath(QStringLiteral("frontpanel-bin.png")));

    sim->actions.call("clr_memory", "CLR MEM");
    view.flush();
    ok &= save(sim->mainWindow.get(), out.filePath(QStringLiteral("frontpanel-clrmem.png")));
    ok &= save(sim->memoryMapWindow, out.filePath(QStringLiteral("frontpanel-clrmem-map.png")));

    // The OPER window's console as a program leaves it: words, characters with a tab, and a
    // line longer than the console is wide.
    OperWindow oper(sim->operWindow, sim->images, sim->style, sim->actions);
    OperConsole console(oper);
    for (int word : {0x0041, 0x7FFF, 0xFFFF})
        console.oper_write(word, false);
    console.oper_write_ascii(0);
    for (const char c : std::string_view("Sum:\t15"))
        console.oper_write_ascii(c);
    console.oper_write(0x1A2F, true);
    console.oper_write_ascii(0);
    for (int i = 0; i < 70; ++i)
        console.oper_write_ascii('W');
    ok &= save(sim->operWindow, out.filePath(QStringLiteral("frontpanel-oper.png")));

    // The same window while a read waits: the cue lit, three digits typed and a key held down.
    oper.showWaiting(true);
    oper.showDigit(3, "1");
    oper.showDigit(2, "A");
    oper.showDigit(1, "2");
    const key& held = *oper.keys.operKeys1->bank[3];
    oper.keys.press(held.x + 10, held.y + 37);
    ok &= save(sim->operWindow, out.filePath(QStringLiteral("frontpanel-oper-wait.png")));
    return ok ? 0 : 1;
}
