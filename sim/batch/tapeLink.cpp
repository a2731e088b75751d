#include "batch/tapeLink.h"

#include "panel_actions.h"
#include "reader_commands.h"
#include "reader_state.h"

#include <algorithm>
#include <string>

static_assert(TapeLink::running == tapeunit::status_code::running);
static_assert(TapeLink::endOfTape == tapeunit::status_code::end_of_tape);
static_assert(TapeLink::byteLatched == tapeunit::status_code::byte_latched);

namespace {

// Nobody watches a grading run's reader, so there is nothing to draw and nobody to tell.
class UnseenView : public tapeunit::ReaderView {
public:
    void show_rows(const tapeunit::ReaderWindowSlots&) override {}
    void show_name(const std::string&) override {}
    void clear_name() override {}
    void move_name(int) override {}
    void set_lamp(tapeunit::Lamp, tapeunit::LampState) override {}
    tapeunit::LampState lamp(tapeunit::Lamp) const override { return tapeunit::LampState::off; }
    void bring_up_to_date() override {}
    void take_focus() override {}
    void report(const std::string&) override {}
};

}  // namespace

struct TapeLink::Reader {
    UnseenView view;
    tapeunit::ReaderState state{view};
    tapeunit::ReaderCommands commands{state};
};

TapeLink::TapeLink(const std::optional<tapeunit::TapeImage>& tape)
{
    if (!tape)
        return;
    reader = std::make_unique<Reader>();
    // What the load button does with a tape the student has chosen: a tape without rows has
    // already run out and is not marked loaded, so it never latches a byte.
    if (reader->state.load_image(*tape, "tape") && !reader->state.datafile().empty())
        reader->state.set_loaded(true);
    tapeunit::PanelActions(reader->state, {}).run();
}

TapeLink::~TapeLink() = default;

std::optional<std::string> TapeLink::ptr_request(const std::string& message)
{
    if (!reader)
        return std::nullopt;
    // "die" is only answered: the grading run, not the program, decides when it ends. Only a
    // burst can be longer than the simulator reads of a reply.
    std::string reply = reader->commands.handle(message).bytes;
    reply.resize(std::min<std::size_t>(reply.size(), maxReply));
    return reply;
}
