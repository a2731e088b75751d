// Works the tape reader's model through a script read from standard input and prints, after
// each step, one line of JSON: the reply's bytes, the status, the four lamps and the 50 rows.
//   press <command> [tape file]   a panel button (LOAD takes the tape the chooser would give)
//   request <word>                a request as the reader service receives it

#include "panel_actions.h"
#include "reader_commands.h"
#include "reader_state.h"

#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

class QuietView : public tapeunit::ReaderView {
public:
    void show_rows(const tapeunit::ReaderWindowSlots& window) override { rows = window; }
    void show_name(const std::string&) override {}
    void clear_name() override {}
    void move_name(int) override {}
    void set_lamp(tapeunit::Lamp which, tapeunit::LampState state) override { lamps[static_cast<int>(which)] = state; }
    tapeunit::LampState lamp(tapeunit::Lamp which) const override { return lamps[static_cast<int>(which)]; }
    void bring_up_to_date() override {}
    void take_focus() override {}
    void report(const std::string&) override {}

    tapeunit::ReaderWindowSlots rows{};
    tapeunit::LampState lamps[4]{};
};

template <typename List>
std::string numbers(const List& list)
{
    std::string text;
    for (const auto value : list)
        text += (text.empty() ? "" : ",") + std::to_string(static_cast<int>(value));
    return "[" + text + "]";
}

} // namespace

int main()
{
    QuietView view;
    tapeunit::ReaderState state(view);
    tapeunit::ReaderCommands commands(state);
    std::optional<std::string> chosen;
    tapeunit::PanelActions panel(state, [&chosen] { return chosen; });

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string verb;
        std::string argument;
        std::string path;
        words >> verb >> argument >> path;
        std::string reply;
        if (verb == "press") {
            chosen = path.empty() ? std::nullopt : std::optional<std::string>(path);
            panel.perform(argument);
        } else if (verb == "request") {
            reply = commands.handle(argument).bytes;
        } else {
            continue;
        }
        std::string bytes;
        for (const char c : reply)
            bytes += (bytes.empty() ? "" : ",") + std::to_string(static_cast<unsigned char>(c));
        std::cout << "{\"bytes\":[" << bytes << "],\"status\":" << state.status()
                  << ",\"lamps\":" << numbers(view.lamps) << ",\"rows\":" << numbers(view.rows) << "}\n";
    }
    return 0;
}
