// The page's way into the plain libraries. The page sends one request at a time as JSON
// ({"op": ..., arguments}) and gets JSON back, through two plain C functions: no JavaScript is
// generated at run time, which the page's Content-Security-Policy would refuse.
//
// Everything the page's rules hold lives in one WebSession, made by tavik_open: the editor's
// typing rules with the label map they consult, and the tape reader with its panel.

#include "command_line.h"
#include "pageMachine.h"
#include "core/programFile.h"
#include "editorRules/assemblerCommand.h"
#include "editorRules/errorRule.h"
#include "editorRules/hintPlace.h"
#include "editorRules/labelMap.h"
#include "editorRules/sourceNames.h"
#include "editorRules/typingHints.h"
#include "panel_actions.h"
#include "reader_commands.h"
#include "reader_state.h"
#include "sourceLinesBridge.h"
#include "tape_image.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using nlohmann::json;

// The reader area's answer to one request word, written into `out` (room for `room` bytes):
// its length, or -1 when the reply does not fit. The area paints the reader as it answers.
EM_JS(int, pageReaderRequest, (const char* word, unsigned char* out, int room), {
    const answer = window.readerArea.request(UTF8ToString(word));
    if (answer.bytes.length > room) return -1;
    HEAPU8.set(answer.bytes, out);
    return answer.bytes.length;
});

namespace {

std::optional<std::string> askReader(const std::string& word)
{
    std::string reply(ReaderLink::maxReply, '\0');
    const int length = pageReaderRequest(word.c_str(), reinterpret_cast<unsigned char*>(reply.data()),
                                         static_cast<int>(reply.size()));
    if (length < 0)
        return std::nullopt;
    reply.resize(static_cast<std::size_t>(length));
    return reply;
}

// What the typing rules ask of the window, collected as effects for the page to carry out in
// order. The label map's entries are kept here too, so that "already in use" is answered at
// once, as the desktop's list answers it.
class PageTypingView : public TypingView {
public:
    void showHint(const std::string& text) override { effects.push_back({{"showHint", text}}); }
    void hideHint() override { effects.push_back({{"hideHint", true}}); }
    bool labelMapHolds(const std::string& entry) const override
    {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }
    void appendToLabelMap(const std::string& entry) override
    {
        entries.push_back(entry);
        effects.push_back({{"append", entry}});
    }
    void consoleLine(const std::string& line) override { effects.push_back({{"console", line}}); }

    json takeEffects()
    {
        json taken = std::move(effects);
        effects = json::array();
        return taken;
    }

    std::vector<std::string> entries;

private:
    json effects = json::array();
};

// The reader's window as the page paints it: what the model last said of rows, name and
// lamps, and what it asked to tell the user.
class PageReaderView : public tapeunit::ReaderView {
public:
    void show_rows(const tapeunit::ReaderWindowSlots& window) override { rows = window; }
    void show_name(const std::string& text) override { name = text; }
    void clear_name() override
    {
        name.clear();
        rise = 0;
    }
    void move_name(int pixels) override { rise += pixels; }
    void set_lamp(tapeunit::Lamp which, tapeunit::LampState state) override
    {
        lamps[static_cast<std::size_t>(which)] = state;
    }
    tapeunit::LampState lamp(tapeunit::Lamp which) const override { return lamps[static_cast<std::size_t>(which)]; }
    void bring_up_to_date() override {}
    void take_focus() override {}
    void report(const std::string& message) override { reports.push_back(message); }

    tapeunit::ReaderWindowSlots rows{};
    std::string name;
    int rise = 0;
    std::array<tapeunit::LampState, 4> lamps{};
    std::vector<std::string> reports;
};

// The panel's buttons where tapeunit's window has them: images at x 21 on the panel canvas,
// which starts 330 px down the window, and a press counts strictly inside their 2 px rim.
struct ButtonPlace {
    int y;
    const char* command;
};
constexpr int panelTop = 330;
constexpr int buttonX = 21;
constexpr std::array<ButtonPlace, 4> buttonPlaces{{{40, "pty"}, {90, "load"}, {140, "alloc"}, {190, "run"}}};

std::optional<std::string> buttonAt(double x, double windowY)
{
    const double y = windowY - panelTop;
    for (const ButtonPlace& place : buttonPlaces) {
        if (x > buttonX + 2 && x < buttonX + 40 && y > place.y + 2 && y < place.y + 36)
            return std::string(place.command);
    }
    return std::nullopt;
}

json box(const json& value)
{
    return {value.at("x").get<int>(), value.at("y").get<int>(), value.at("w").get<int>(), value.at("h").get<int>()};
}

class WebSession {
public:
    WebSession()
        : hints(typing), reader(readerView), commands(reader), panel(reader, [this] { return chosenTape; })
    {
    }

    std::string call(std::string_view requestText)
    {
        json reply;
        try {
            const json request = json::parse(requestText);
            const std::string op = request.at("op").get<std::string>();
            reply = dispatch(op, request);
            // Whatever moved the machine may move the editor's marks: they go with the reply.
            if (sourceLines && op.starts_with("machine.") && op != "machine.state" && op != "machine.open")
                if (std::optional<json> marks = sourceLines->changedMarks())
                    reply["sourceLines"] = std::move(*marks);
        } catch (const std::exception& failure) {
            reply = {{"error", failure.what()}};
        }
        // Text the libraries pass on as it came (a source in another encoding) is shown, not refused.
        return reply.dump(-1, ' ', false, json::error_handler_t::replace);
    }

private:
    using Handler = json (WebSession::*)(const json&);

    json dispatch(const std::string& op, const json& request)
    {
        static const std::array<std::pair<std::string_view, Handler>, 29> ops{{
            {"machine.keypadPointer", &WebSession::machineKeypadPointer},
            {"machine.memoryPointer", &WebSession::machineMemoryPointer},
            {"machine.answerOffer", &WebSession::machineAnswerOffer},
            {"machine.pointer", &WebSession::machinePointer},
            {"machine.key", &WebSession::machineKey},
            {"machine.open", &WebSession::machineOpen},
            {"machine.boot", &WebSession::machineBoot},
            {"machine.tick", &WebSession::machineTick},
            {"machine.load", &WebSession::machineLoad},
            {"machine.state", &WebSession::machineState},
            {"editor.click", &WebSession::editorClick},
            {"editor.hints", &WebSession::editorHints},
            {"editor.clearMap", &WebSession::editorClearMap},
            {"editor.fillMap", &WebSession::editorFillMap},
            {"editor.hintPlace", &WebSession::editorHintPlace},
            {"editor.verdict", &WebSession::editorVerdict},
            {"editor.newName", &WebSession::editorNewName},
            {"editor.withExtension", &WebSession::editorWithExtension},
            {"lines.loaded", &WebSession::linesLoaded},
            {"lines.text", &WebSession::linesText},
            {"lines.break", &WebSession::linesBreak},
            {"lines.runTo", &WebSession::linesRunTo},
            {"asm.run", &WebSession::asmRun},
            {"hex.check", &WebSession::hexCheck},
            {"reader.pointer", &WebSession::readerPointer},
            {"reader.wouldChoose", &WebSession::readerWouldChoose},
            {"reader.press", &WebSession::readerPress},
            {"reader.request", &WebSession::readerRequest},
            {"reader.snapshot", &WebSession::readerSnapshot},
        }};
        for (const auto& [name, handler] : ops) {
            if (name == op)
                return (this->*handler)(request);
        }
        return {{"error", "no such request: " + op}};
    }

    static TypedKey typedKey(const std::string& name)
    {
        if (name == "Return")
            return TypedKey::Return;
        if (name == "Tab")
            return TypedKey::Tab;
        if (name == "BackSpace")
            return TypedKey::BackSpace;
        return TypedKey::Other;
    }

    json editorClick(const json& request)
    {
        hints.click(typedKey(request.at("key").get<std::string>()), request.at("character").get<std::string>());
        return {{"effects", typing.takeEffects()}};
    }

    json editorHints(const json& request)
    {
        if (request.at("on").get<bool>())
            hints.hinton();
        else
            hints.hintoff();
        return json::object();
    }

    json editorClearMap(const json&)
    {
        typing.entries.clear();
        return json::object();
    }

    // The entries of a names file, appended as the desktop's Open... appends them.
    json editorFillMap(const json& request)
    {
        for (const std::string& entry : namesFileEntries(request.at("names").get<std::string>()))
            typing.appendToLabelMap(entry);
        return {{"effects", typing.takeEffects()}};
    }

    json editorHintPlace(const json& request)
    {
        std::optional<Box> cursor;
        if (!request.at("cursor").is_null()) {
            const json c = box(request.at("cursor"));
            cursor = Box(c[0], c[1], c[2], c[3]);
        }
        const json a = box(request.at("area"));
        const json& hint = request.at("hint");
        const std::optional<Point> at =
            hintPosition(cursor, request.at("lines").get<int>(), request.at("fontSize").get<int>(),
                         Size{hint.at("w").get<int>(), hint.at("h").get<int>()}, Box(a[0], a[1], a[2], a[3]));
        if (!at)
            return {{"at", nullptr}};
        return {{"at", {{"x", at->x}, {"y", at->y}}}};
    }

    json editorVerdict(const json& request)
    {
        const AssemblyVerdict verdict = readVerdict(request.at("text").get<std::string>());
        return {{"failed", verdict.failed}, {"lines", verdict.lines}};
    }

    json editorNewName(const json& request)
    {
        const std::variant<std::string, NameRefused> checked = newSourceName(request.at("typed").get<std::string>());
        if (const auto* refused = std::get_if<NameRefused>(&checked))
            return {{"reason", refused->reason}};
        return {{"name", std::get<std::string>(checked)}};
    }

    json editorWithExtension(const json& request)
    {
        return {{"name", withExtension(request.at("name").get<std::string>(), request.at("extension").get<std::string>())}};
    }

    // The assembler as the desktop editor starts it, run in the module's own file system, whose
    // working directory holds the programs folder the page has filled.
    json asmRun(const json& request)
    {
        const ChildCommand command = assemblerCommand(AssemblerChoice::Tavika, request.at("name").get<std::string>(),
                                                      request.at("tapetype").get<std::string>(), false);
        std::vector<std::string> words{command.program};
        words.insert(words.end(), command.arguments.begin(), command.arguments.end());
        std::vector<const char*> argv;
        for (const std::string& word : words)
            argv.push_back(word.c_str());
        argv.push_back(nullptr);
        const std::string name = request.at("name").get<std::string>();
        if (sourceLines)
            sourceLines->beforeAssembly(name, programsFolder);
        std::ostringstream out;
        std::ostringstream err;
        const int status = tavika::run_tavika(static_cast<int>(words.size()), argv.data(), out, err);
        if (sourceLines)
            sourceLines->afterAssembly(name, programsFolder);
        return {{"program", assemblerName(AssemblerChoice::Tavika)}, {"out", out.str()}, {"err", err.str()},
                {"status", status}};
    }

    // A hex program file read whole as the loader reads it, before anything would be stored.
    json hexCheck(const json& request)
    {
        std::istringstream file(request.at("text").get<std::string>());
        const ParsedProgram parsed = parseProgram(file);
        return {{"corrupt", parsed.corrupt}, {"cells", parsed.stores.size()}, {"full", parsed.full},
                {"longer", parsed.longer}};
    }

    // The machine, made once the page knows its pictures' sizes: both canvases whole.
    json machineOpen(const json& request)
    {
        std::map<std::string, CanvasMeasure::Size> pictures;
        for (const auto& [name, size] : request.at("pictures").items())
            pictures[name] = {size.at(0).get<double>(), size.at(1).get<double>()};
        machine = std::make_unique<PageMachine>(std::move(pictures), askReader);
        sourceLines = std::make_unique<PageSourceLines>(machine->machineAccess(),
                                                        [m = machine.get()] { return m->memoryTitlesGiven(); });
        sourceLines->textChanged(editorText);
        json reply = machine->canvases();
        reply["changes"] = machine->reply();
        return reply;
    }

    PageMachine& theMachine()
    {
        if (!machine)
            throw std::runtime_error("the machine is not made yet");
        return *machine;
    }

    json machineBoot(const json&)
    {
        theMachine().boot();
        return machine->reply();
    }

    json machineTick(const json&)
    {
        theMachine().tick();
        return machine->reply();
    }

    json machineLoad(const json& request)
    {
        theMachine().load(request.at("path").get<std::string>());
        return machine->reply();
    }

    json machineState(const json&) { return theMachine().state(); }

    json machinePointer(const json& request)
    {
        theMachine().pointer(request.at("press").get<bool>(), request.at("x").get<int>(), request.at("y").get<int>(),
                             request.at("button").get<int>());
        return machine->reply();
    }

    json machineKeypadPointer(const json& request)
    {
        theMachine().keypadPointer(request.at("press").get<bool>(), request.at("x").get<int>(),
                                   request.at("y").get<int>(), request.at("button").get<int>());
        return machine->reply();
    }

    json machineKey(const json& request)
    {
        FunctionKeyEffect effect;
        const bool taken = theMachine().functionKey(request.at("name").get<std::string>(),
                                                    request.at("repeated").get<bool>(), effect);
        json reply = machine->reply();
        reply["taken"] = taken;
        if (!effect.list.empty())
            reply["list"] = effect.list;
        if (!effect.toFront.empty())
            reply["toFront"] = effect.toFront;
        return reply;
    }

    // A press may offer a replacement: the reply carries the "About to" box's title and text,
    // and the cell and message line already show it.
    json machineMemoryPointer(const json& request)
    {
        const std::optional<MemoryMapPresses::Offer> offer =
            theMachine().memoryPointer(request.at("press").get<bool>(), request.at("x").get<int>(),
                                       request.at("y").get<int>(), request.at("button").get<int>());
        json reply = machine->reply();
        if (offer)
            reply["offer"] = {{"title", MemoryMapPresses::offerTitle}, {"question", offer->question}};
        return reply;
    }

    json machineAnswerOffer(const json& request)
    {
        theMachine().answerOffer(request.at("replace").get<bool>());
        return machine->reply();
    }

    PageSourceLines& theSourceLines()
    {
        theMachine();
        return *sourceLines;
    }

    // Load... has put the editor's program into memory; its listing as the page read it.
    json linesLoaded(const json& request)
    {
        const json& text = request.at("listing");
        theSourceLines().loaded(request.at("name").get<std::string>(),
                                text.is_string() ? std::optional<std::string>(text.get<std::string>()) : std::nullopt);
        return {{"sourceLines", sourceLines->marks()}};
    }

    json linesText(const json& request)
    {
        editorText = request.at("text").get<std::string>();
        if (!sourceLines)
            return json::object();
        sourceLines->textChanged(editorText);
        return {{"sourceLines", sourceLines->marks()}};
    }

    // A break or a run to by line; the machine's changes with the marks, and a console line
    // when there is no word to do it at.
    json linesBreak(const json& request)
    {
        return byLine(theSourceLines().toggleBreak(request.at("line").get<int>()));
    }

    json linesRunTo(const json& request) { return byLine(theSourceLines().runTo(request.at("line").get<int>())); }

    json byLine(const std::optional<std::string>& said)
    {
        json reply = machine->reply();
        if (said)
            reply["editorLine"] = *said;
        reply["sourceLines"] = sourceLines->marks();
        return reply;
    }

    json readerPointer(const json& request)
    {
        const std::optional<std::string> command = buttonAt(request.at("x").get<double>(), request.at("y").get<double>());
        return {{"command", command ? json(*command) : json(nullptr)}};
    }

    // Whether LOAD will ask for a tape: it does unless it only takes a loaded tape out.
    json readerWouldChoose(const json&)
    {
        const bool allocOn = readerView.lamp(tapeunit::Lamp::alloc) == tapeunit::LampState::on;
        return {{"choose", allocOn || !reader.loaded()}};
    }

    // A button's action; for LOAD, `path` is the tape the page's chooser gave (in the module's
    // file system), or nothing when the user cancelled.
    json readerPress(const json& request)
    {
        chosenTape.reset();
        if (request.contains("path") && request.at("path").is_string())
            chosenTape = request.at("path").get<std::string>();
        const bool known = panel.perform(request.at("command").get<std::string>());
        chosenTape.reset();
        json reply = readerSnapshot(request);
        reply["known"] = known;
        return reply;
    }

    // One request word as tapeunit's service gets it; the reply's bytes as numbers 0-255.
    json readerRequest(const json& request)
    {
        const tapeunit::Reply answer = commands.handle(request.at("word").get<std::string>());
        json bytes = json::array();
        for (const char c : answer.bytes)
            bytes.push_back(static_cast<unsigned char>(c));
        json reply = readerSnapshot(request);
        reply["bytes"] = bytes;
        reply["endProgram"] = answer.end_program;
        return reply;
    }

    json readerSnapshot(const json&)
    {
        json lamps = json::array();
        for (const tapeunit::LampState state : readerView.lamps)
            lamps.push_back(static_cast<int>(state));
        json reply = {{"rows", readerView.rows}, {"name", readerView.name}, {"rise", readerView.rise},
                      {"lamps", lamps}, {"status", reader.status()}, {"loaded", reader.loaded()},
                      {"running", reader.running()}, {"tapeRows", reader.datafile().size()},
                      {"reports", readerView.reports}};
        readerView.reports.clear();
        return reply;
    }

    PageTypingView typing;
    TypingHints hints;
    PageReaderView readerView;
    tapeunit::ReaderState reader;
    tapeunit::ReaderCommands commands;
    std::optional<std::string> chosenTape;
    tapeunit::PanelActions panel;
    std::unique_ptr<PageMachine> machine;
    std::unique_ptr<PageSourceLines> sourceLines;
    std::string editorText;
    std::string lastReply;
    static constexpr const char* programsFolder = "programs";

public:
    // The reply stays valid until the next request.
    const char* answer(const char* request)
    {
        lastReply = call(request);
        return lastReply.c_str();
    }
};

} // namespace

extern "C" {

void* tavik_open();
const char* tavik_call(void* session, const char* request);

void* tavik_open()
{
    return new WebSession();
}

// The reply stays valid until the next call on the same session.
const char* tavik_call(void* session, const char* request)
{
    return static_cast<WebSession*>(session)->answer(request);
}

}
