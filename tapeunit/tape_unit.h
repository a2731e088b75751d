#pragma once

#include "exclusive_access.h"
#include "panel_actions.h"
#include "reader_commands.h"
#include "reader_service.h"
#include "reader_state.h"
#include "reader_window.h"

#include <functional>
#include <memory>
#include <optional>

namespace tapeunit {

// The whole tape reader program: its window, its state, the panel's actions and the service,
// with every change to the state made on the window's thread, one at a time.
class TapeUnit {
public:
    // `choose_file` answers the load button's file dialog (the real dialog when empty);
    // `end_program` ends the program (quitting the application when empty).
    explicit TapeUnit(FileChooser choose_file = {}, std::function<void()> end_program = {});
    ~TapeUnit();

    // Starts the reader service on 127.0.0.1:`port` (0: any free port). Returns the port, or
    // nothing when it cannot listen; the window then works on without the service.
    std::optional<quint16> start_service(quint16 port);

    // Ends the program one second from now, without holding up the window meanwhile.
    void tidy_up();

    ReaderWindow& window() { return window_; }
    ReaderState& state() { return state_; }
    ExclusiveAccess& access() { return access_; }

private:
    FileChooser file_dialog();

    std::function<void()> end_program_;
    ExclusiveAccess access_;
    ReaderWindow window_;
    ReaderState state_;
    ReaderCommands commands_;
    PanelActions actions_;
    std::unique_ptr<ReaderService> service_;  // last: stopped before anything it reaches goes
};

}  // namespace tapeunit
