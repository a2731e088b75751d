#pragma once

#include "reader_state.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tapeunit {

// Asks the user for a tape image; nothing when the choice was cancelled.
using FileChooser = std::function<std::optional<std::string>()>;

// The actions of the panel's four buttons.
class PanelActions {
public:
    PanelActions(ReaderState& state, FileChooser choose_file);

    // Runs the action named by a button's command; false for a name no button has.
    bool perform(std::string_view command);

    void parity();
    void load();
    void alloc();
    void run();

private:
    ReaderState& state_;
    ReaderView& view_;
    FileChooser choose_file_;
};

}  // namespace tapeunit
