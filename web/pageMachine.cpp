#include "pageMachine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <utility>

using nlohmann::json;

namespace {

// Where the page keeps the machine's working folder; the programs folder is inside it.
const std::string workingFolder = "/tavik";
const std::string bootProgram = "programs/programb.vxh";
// The font steps of the desktop's Linux layout, which the page's areas follow: the panels'
// and the console's.
constexpr int fontStep = 0;
constexpr int consoleFontStep = -2;
constexpr int tabStop = 8;
constexpr int breakLampColour = 2; // tiny blue

// A console line as the OPER window shows it: tabs to the next stop, control characters as
// spaces.
std::string displayText(const std::string& text)
{
    std::string shown;
    std::size_t column = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            const std::size_t spaces = tabStop - column % tabStop;
            shown.append(spaces, ' ');
            column += spaces;
            continue;
        }
        shown += byte < 32 || byte == 127 ? ' ' : c;
        column += (byte & 0xC0) != 0x80;
    }
    return shown;
}

std::size_t characters(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

json boxJson(const CanvasBox& box) { return {box.x, box.y, box.w, box.h}; }

json itemJson(const DisplayList& list, DisplayList::Index i, const CanvasMeasure& measure)
{
    const CanvasItem& item = list[i];
    json out = {{"k", static_cast<int>(item.kind)}, {"v", item.visible}, {"x", item.x}, {"y", item.y},
                {"w", item.w}, {"h", item.h}, {"r", boxJson(list.reach(i))}};
    if (!item.colour.empty())
        out["c"] = item.colour;
    if (!item.image.empty())
        out["i"] = item.image;
    if (item.kind == CanvasItem::Kind::Outline && item.pen != 1)
        out["pen"] = item.pen;
    if (item.kind == CanvasItem::Kind::Text) {
        out["t"] = item.text;
        out["p"] = item.points;
        // A wrapped text's lines, each with its offsets: centred in the item's width, one line
        // height below the one before.
        if (item.wrap > 0) {
            json lines = json::array();
            double dy = 0;
            for (const std::string& line : measure.wrappedLines(item.points, item.text, item.wrap)) {
                lines.push_back({line, (item.w - measure.text(item.points, line).width) / 2, dy});
                dy += measure.lineHeight(item.points);
            }
            out["lines"] = lines;
        }
    }
    if (item.clip)
        out["clip"] = boxJson(*item.clip);
    return out;
}

json wholeList(DisplayList& list, const CanvasMeasure& measure)
{
    list.takeChanges();
    json items = json::array();
    for (DisplayList::Index i = 0; i < list.items().size(); ++i)
        items.push_back(itemJson(list, i, measure));
    return {{"width", list.width()}, {"height", list.height()}, {"background", list.background()}, {"items", items}};
}

// Only what changed: the items as they stand now and the areas to paint again.
json listChanges(DisplayList& list, const CanvasMeasure& measure)
{
    const DisplayList::Changes changes = list.takeChanges();
    json items = json::array();
    for (const DisplayList::Index i : changes.items)
        items.push_back({i, itemJson(list, i, measure)});
    json areas = json::array();
    for (const CanvasBox& area : changes.areas)
        areas.push_back(boxJson(area));
    return {{"items", items}, {"areas", areas}};
}

} // namespace

PageMeasure::PageMeasure(std::map<std::string, Size> pictures_) : pictures(std::move(pictures_)) {}

CanvasMeasure::Size PageMeasure::text(int points, const std::string& text) const
{
    if (text.empty())
        return {};
    return {0.6 * pixels(points) * static_cast<double>(characters(text)), static_cast<double>(lineHeight(points))};
}

int PageMeasure::digitWidth(int points) const { return static_cast<int>(std::lround(0.6 * pixels(points))); }

int PageMeasure::lineHeight(int points) const { return static_cast<int>(std::lround(1.133 * pixels(points))); }

CanvasMeasure::Size PageMeasure::picture(const std::string& name) const
{
    const auto found = pictures.find(name);
    return found == pictures.end() ? Size{} : found->second;
}

// The OPER window's console, clock and keypad read-out as the page will show them; for now
// they keep what they were told.
class PageMachine::Views : public ConsoleView, public ClockView, public KeypadView {
public:
    void showLine(int line, const std::string& text) override
    {
        lines.at(static_cast<std::size_t>(line)) = text;
        if (lineShown)
            lineShown(line, text);
    }
    void showTime(const std::string& h, const std::string& m, const std::string& s) override
    {
        if (clockShown)
            clockShown(h, m, s);
    }
    void showDigit(int position, const std::string& digit) override
    {
        digits.at(static_cast<std::size_t>(position)) = digit;
        if (pad)
            pad->showDigit(position, digit);
    }
    SwitchPort::Position keyPosition(int row, int column) const override
    {
        return keys ? keys->position(row, column) : SwitchPort::middle;
    }
    void showWaiting(bool on) override
    {
        waiting = on;
        if (pad)
            pad->showWaiting(on);
    }

    std::function<void(int, const std::string&)> lineShown;
    KeypadCanvas* pad = nullptr;
    const KeypadSwitches* keys = nullptr;
    std::array<std::string, OperConsole::lineCount> lines{};
    std::array<std::string, 4> digits{};
    std::function<void(const std::string&, const std::string&, const std::string&)> clockShown;
    bool waiting = false;
};

// The reader link as the page answers it: straight to the reader area, no network.
class PageMachine::Link : public ReaderLink {
public:
    explicit Link(ReaderRequest request_) : request(std::move(request_)) {}
    std::optional<std::string> ptr_request(const std::string& message) override { return request(message); }

private:
    ReaderRequest request;
};

// Tones as the desktop's Linux player is told to play them: note N's sound file
// (sounds/N.wav) for a count of samples at 44100 a second. The page has no files to play; it
// is handed the note and the seconds, and sounds them itself.
class PageMachine::Sound : public SoundOutput {
public:
    static constexpr double sampleRate = 44100;

    void play(const std::vector<std::string>& arguments) override
    {
        const auto count = std::find(arguments.begin(), arguments.end(), "-s");
        if (count == arguments.end() || count + 1 == arguments.end())
            return;
        const std::string& file = arguments.back();
        const std::size_t slash = file.rfind('/');
        const std::size_t dot = file.rfind(".wav");
        if (slash == std::string::npos || dot == std::string::npos || dot <= slash + 1)
            return;
        notes.push_back({{"note", std::stoi(file.substr(slash + 1, dot - slash - 1))},
                         {"seconds", std::stod(*(count + 1)) / sampleRate}});
    }
    void beep(int, int) override {}

    // The notes started since the last reply.
    json take() { return std::exchange(notes, json::array()); }

private:
    json notes = json::array();
};

PageMachine::PageMachine(std::map<std::string, CanvasMeasure::Size> pictures, ReaderRequest readerRequest)
    : measure(std::move(pictures)), views(std::make_unique<Views>()),
      link(std::make_unique<Link>(std::move(readerRequest))), sound(std::make_unique<Sound>()),
      console(*views), keypad(*views, console), clock(*views),
      tones(ToneGenerator::Host::aplay, *sound,
            [this](double seconds, std::function<void()> done) {
                noteEnds.emplace_back(secondsNow() + seconds, std::move(done));
            }),
      machine(*this, workingFolder), access(machine), keyPanel(actions),
      reader(*link, access, [](int) {}),
      call(SystemCall::Devices{access, console, keypad, clock, tones, reader,
                               [this](int reel, int pos) { memoryMap.tapedeck.move_tape(reel, pos); },
                               [this] { machine.oper_clear(); }}),
      lampPanel(machine, measure, fontStep), memoryMap(machine, measure, fontStep),
      mapPresses(machine, memoryMap),
      panelKeyActions(machine, keyPanel,
                      [this](bool decimal) {
                          for (RegisterBar* bar : lampPanel.lampBars) {
                              if (decimal)
                                  bar->dechex_on();
                              else
                                  bar->dechex_off();
                          }
                      }),
      keys(keyPanel, measure, fontStep), dataBreakLamps(keys.list, measure, 89, 35, 23, 16, breakLampColour),
      registerBreakLamps(keys.list, measure, 185, 175, 23, 4, breakLampColour),
      keypadKeys(actions), pad(keypadKeys, measure, fontStep), consoleCanvas(measure, consoleFontStep)
{
    views->pad = &pad;
    views->keys = &keypadKeys;
    views->lineShown = [this](int line, const std::string& text) { consoleCanvas.showLine(line, displayText(text)); };
    for (int i = 0; i < OperConsole::lineCount; ++i)
        consoleCanvas.showLine(i, displayText(console.line(i)));
    bindMachineActions();
    panelKeyActions.bind(actions);
    views->clockShown = [this](const std::string& h, const std::string& m, const std::string& s) {
        keys.showClock(2, h);
        keys.showClock(1, m);
        keys.showClock(0, s);
    };
    machine.setSwitches(&keyPanel);
    machine.setSystem(&call);
    machine.setObserver(this);
    // The fourth digit finishes the instruction that waits for it.
    keypad.wordTyped = [this](int word) { machine.provideInput(static_cast<Word>(word)); };
    actions.bind("keypad", [this](const std::string& label) { keypad.keypad(label); });
    actions.bind("ptr_load", [this](const std::string& label) { reader.ptr_load(label); });
    // Every executed instruction is kept, so that a student can step back through it.
    machine.history().enable(true);
    lampPanel.refresh();
    memoryMap.refresh();
}

PageMachine::~PageMachine() { machine.setObserver(nullptr); }

// The key actions that are the machine's own: running and stepping, breaks, resets, loading.
void PageMachine::bindMachineActions()
{
    Machine& m = machine;
    actions.bind("stub", [&m](const std::string& label) { m.stub(label); });
    actions.bind("set_break", [&m](const std::string&) { m.set_break(); });
    actions.bind("clr_memory", [&m](const std::string&) { m.clr_memory(); });
    actions.bind("clr_registers", [&m](const std::string&) { m.clr_registers(); });
    actions.bind("load_program", [&m](const std::string& label) { m.load_program(label); });
}

void PageMachine::boot()
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(workingFolder) / bootProgram, error))
        return;
    machine.load_program(bootProgram);
    keyPanel.pressRun(); // the RUN key's action starts the run at once
}

void PageMachine::tick()
{
    notesDue();
    machine.run();
}

void PageMachine::load(const std::string& path)
{
    notesDue();
    machine.load_program(path);
}

// The hand on a key shows at once, as a key's move may stop a run that waits.
void PageMachine::pointer(bool press, int x, int y, int button)
{
    notesDue();
    if (button == 1) {
        if (press)
            keyPanel.press(x, y);
        else
            keyPanel.release(x, y);
    }
    machine.switchesMoved();
}

bool PageMachine::functionKey(const std::string& name, bool repeated, FunctionKeyEffect& effect)
{
    notesDue();
    const bool taken = pressFunctionKey(name, repeated, machine, keyPanel, effect);
    if (taken)
        machine.switchesMoved();
    return taken;
}

std::optional<MemoryMapPresses::Offer> PageMachine::memoryPointer(bool press, int x, int y, int button)
{
    if (press)
        return mapPresses.press(x, y, button);
    mapPresses.release(x, y, button);
    return std::nullopt;
}

void PageMachine::answerOffer(bool replace) { mapPresses.answer(replace); }

void PageMachine::keypadPointer(bool press, int x, int y, int button)
{
    notesDue();
    if (button != 1)
        return;
    if (press)
        keypadKeys.press(x, y);
    else
        keypadKeys.release(x, y);
}

// A note's end is due by the clock, not by the run: it is checked before every tick and
// before every hand on the machine, so that a stopped machine's last note has ended by the
// time a key starts a run that plays the next.
void PageMachine::notesDue()
{
    const double now = secondsNow();
    std::vector<std::function<void()>> due;
    for (auto it = noteEnds.begin(); it != noteEnds.end();) {
        if (it->first <= now) {
            due.push_back(std::move(it->second));
            it = noteEnds.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& done : due)
        done();
}

void PageMachine::programCounterChanged()
{
    lampPanel.programCounterChanged();
    memoryMap.programCounterChanged();
}

void PageMachine::refresh()
{
    lampPanel.refresh();
    memoryMap.refresh();
    if (breakRows) {
        breakRows = false;
        dataBreakLamps.set_bits(machine.databreaklamps());
        registerBreakLamps.set_bits(machine.regbreaklamps());
    }
}

json PageMachine::canvases()
{
    refresh();
    return {{"lamps", wholeList(lampPanel.list, measure)},
            {"memory", wholeList(memoryMap.list, measure)},
            {"keys", wholeList(keys.list, measure)},
            {"console", wholeList(consoleCanvas.list, measure)},
            {"pad", wholeList(pad.list, measure)}};
}

json PageMachine::reply()
{
    refresh();
    json out = {{"lamps", listChanges(lampPanel.list, measure)},
                {"memory", listChanges(memoryMap.list, measure)},
                {"keys", listChanges(keys.list, measure)},
                {"console", listChanges(consoleCanvas.list, measure)},
                {"pad", listChanges(pad.list, measure)}};
    if (tickOrder == TickOrder::schedule)
        out["tick"] = tickDelay;
    else if (tickOrder == TickOrder::cancel)
        out["tick"] = nullptr;
    tickOrder = TickOrder::none;
    if (json notes = sound->take(); !notes.empty())
        out["notes"] = std::move(notes);
    if (titleChanged) {
        titleChanged = false;
        out["operTitle"] = machine.operTitle();
        out["memoryTitle"] = memoryTitle;
    }
    return out;
}

json PageMachine::state() const
{
    json registers = json::array();
    for (int n = 0; n < Machine::registerCount; ++n)
        registers.push_back(machine.reg(n));
    json cells = json::array();
    json breaks = json::array();
    json watched = json::array();
    for (int a = 0; a < Machine::memorySize; ++a) {
        const Machine::Cell& cell = machine.cell(a);
        cells.push_back(cell.shown ? json(cell.word) : json(nullptr));
        if (cell.breakset)
            breaks.push_back(a);
        if (cell.watched)
            watched.push_back(a);
    }
    return {{"registers", registers},
            {"pc", machine.pc()},
            {"ir", machine.ir()},
            {"cells", cells},
            {"breaks", breaks},
            {"watched", watched},
            {"addressSwitches", machine.addressSwitches()},
            {"dataSwitches", machine.dataSwitches()},
            {"offerWaits", mapPresses.waiting().has_value()},
            {"notePlaying", std::any_of(noteEnds.begin(), noteEnds.end(),
                                        [now = secondsNow()](const auto& end) { return end.first > now; })},
            {"message", machine.message()},
            {"messageColour", machine.messageColour()},
            {"running", machine.running()},
            {"waitsForInput", machine.waitsForInput()},
            {"runs", machine.runcount()},
            {"console", views->lines},
            {"keypadDigits", views->digits},
            {"waitCue", pad.waitingShown()},
            {"memoryTitle", memoryTitle}};
}

void PageMachine::setMemoryMapTitle(const std::string& title)
{
    memoryTitle = title;
    ++memoryTitles;
    titleChanged = true;
}

void PageMachine::hideTapeDeck() { memoryMap.tapedeck.hide(); }

void PageMachine::clearConsole() { console.clear(); }

void PageMachine::checkClock() { clock.check_clock(machine.running()); }

void PageMachine::setTimerRunning(bool running) { clock.timer_running = running; }

void PageMachine::initTime() { clock.init_time(); }

void PageMachine::scheduleTick(int ms)
{
    tickOrder = TickOrder::schedule;
    tickDelay = ms;
}

void PageMachine::cancelTick() { tickOrder = TickOrder::cancel; }

// The page has no dialog yet in the middle of a machine call: a load with no file named and
// no file code is cancelled, as a closed dialog cancels it.
std::optional<std::string> PageMachine::openFileDialog(const std::string&, const std::string&, const std::string&,
                                                       const std::string&)
{
    return std::nullopt;
}

bool PageMachine::askOkCancel(const std::string&, const std::string&) { return false; }
