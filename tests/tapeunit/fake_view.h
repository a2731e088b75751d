/*
 * Takes the window's place in reader tests: calls from the model are stored or counted in public
 * members, which the tests then read directly.
 */
#pragma once

#include "reader_view.h"

#include <map>
#include <string>
#include <vector>

namespace tapeunit::testing {

// Records what the reader model asks its view to show.
class FakeView : public ReaderView {
public:
    void show_rows(const ReaderWindowSlots& window) override
    {
        shown = window;
        ++redraws;
    }
    // Leaves name_offset alone; it is clear_name that sets it to 0, so a name shown without
    // clearing first keeps the old offset.
    void show_name(const std::string& text) override { name = text; }
    void clear_name() override
    {
        name.clear();
        name_offset = 0;
    }
    void move_name(int pixels) override { name_offset -= pixels; }
    void set_lamp(Lamp lamp, LampState state) override { lamps[lamp] = state; }
    LampState lamp(Lamp lamp) const override
    {
        // A lamp that was not set yet reads as off; operator[] would insert an entry, which a
        // const method cannot do.
        auto found = lamps.find(lamp);
        return found == lamps.end() ? LampState::off : found->second;
    }
    void bring_up_to_date() override { ++updates; }
    void take_focus() override { ++focus_taken; }
    void report(const std::string& message) override { reports.push_back(message); }

    ReaderWindowSlots shown{};
    int redraws = 0;
    std::string name;
    int name_offset = 0;  // pixels the name stands below its starting place (negative: above)
    std::map<Lamp, LampState> lamps;
    int updates = 0;
    int focus_taken = 0;
    std::vector<std::string> reports;
};

}  // namespace tapeunit::testing
