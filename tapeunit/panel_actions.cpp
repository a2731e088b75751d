/*
 * Turns a button's command into a change of the reader state and the matching lamps. perform looks
 * the command up in a fixed table and calls the member function found there. Parity, load and run
 * are toggles that decide by the flags in the state, while alloc clears three lamps and resets the
 * state, and load calls it first when the alloc lamp is lit.
 */
#include "panel_actions.h"

#include <array>
#include <utility>

namespace tapeunit {

PanelActions::PanelActions(ReaderState& state, FileChooser choose_file)
    : state_(state), view_(state.view()), choose_file_(std::move(choose_file))
{
}

bool PanelActions::perform(std::string_view command)
{
    using Action = void (PanelActions::*)();
    static constexpr std::array<std::pair<std::string_view, Action>, 4> actions{{
        {"pty", &PanelActions::parity},
        {"load", &PanelActions::load},
        {"alloc", &PanelActions::alloc},
        {"run", &PanelActions::run},
    }};
    for (const auto& [name, action] : actions) {
        if (command == name) {
            (this->*action)();
            return true;
        }
    }
    return false;
}

void PanelActions::parity()
{
    // Only switching parity off touches the status; switching it on leaves the status as it was.
    if (state_.paritycheck()) {
        state_.set_paritycheck(false);
        view_.set_lamp(Lamp::pty, LampState::off);
        state_.change_status(status_code::idle);
    } else {
        state_.set_paritycheck(true);
        view_.set_lamp(Lamp::pty, LampState::on);
    }
}

void PanelActions::load()
{
    // This comes before the loaded() test, so the toggle below sees the state as reset() left it.
    if (view_.lamp(Lamp::alloc) == LampState::on)
        alloc();
    if (state_.loaded()) {
        view_.set_lamp(Lamp::load, LampState::off);
        state_.set_loaded(false);
        return;
    }
    // A missing chooser counts as a cancelled choice, and an empty name is treated the same way.
    const std::optional<std::string> fname = choose_file_ ? choose_file_() : std::nullopt;
    if (!fname || fname->empty())
        return;
    // After a failed load the lamp stays off and the loaded flag is not set.
    if (!state_.load_file(*fname))
        return;
    // A tape without rows has run out as soon as it is in: loading it has already reported
    // the end of the tape, so it is not shown as loaded.
    if (state_.datafile().empty())
        return;
    view_.set_lamp(Lamp::load, LampState::on);
    state_.set_loaded(true);
}

void PanelActions::alloc()
{
    view_.set_lamp(Lamp::alloc, LampState::off);
    view_.set_lamp(Lamp::load, LampState::off);
    view_.set_lamp(Lamp::run, LampState::off);
    state_.reset();
}

// Running does not depend on a tape being loaded; the two flags are set independently.
void PanelActions::run()
{
    if (state_.running()) {
        state_.set_running(false);
        view_.set_lamp(Lamp::run, LampState::off);
        state_.change_status(status_code::idle);
    } else {
        state_.set_running(true);
        view_.set_lamp(Lamp::run, LampState::on);
        state_.change_status(status_code::running);
    }
}

}  // namespace tapeunit
