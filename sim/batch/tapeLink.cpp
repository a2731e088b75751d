#include "batch/tapeLink.h"

#include "panel_actions.h"
#include "reader_commands.h"
#include "reader_state.h"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>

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

// The rows as the reader holds them: the parity goes with each row's value.
tapeunit::TapeImage imageOf(const QByteArray& tape)
{
    tapeunit::TapeImage image;
    image.too_long = static_cast<std::size_t>(tape.size()) > tapeunit::max_tape_rows;
    if (image.too_long)
        return image;
    image.rows.reserve(static_cast<std::size_t>(tape.size()));
    for (const char row : tape) {
        const auto holes = static_cast<unsigned char>(row);
        image.rows.push_back(std::popcount(holes) % 2 ? -int(holes) : int(holes));
    }
    return image;
}

}  // namespace

struct TapeLink::Reader {
    UnseenView view;
    tapeunit::ReaderState state{view};
    tapeunit::ReaderCommands commands{state};
};

TapeLink::TapeLink(std::optional<QByteArray> tape)
{
    if (!tape)
        return;
    reader = std::make_unique<Reader>();
    // What the load button does with a tape the student has chosen: a tape without rows has
    // already run out and is not marked loaded, so it never latches a byte.
    if (reader->state.load_image(imageOf(*tape), "tape") && !reader->state.datafile().empty())
        reader->state.set_loaded(true);
    tapeunit::PanelActions(reader->state, {}).run();
}

TapeLink::~TapeLink() = default;

std::optional<QByteArray> TapeLink::ptr_request(const QByteArray& message)
{
    if (!reader)
        return std::nullopt;
    // "die" is only answered: the grading run, not the program, decides when it ends. Only a
    // burst can be longer than the simulator reads of a reply.
    const std::string reply = reader->commands.handle(message.toStdString()).bytes;
    return QByteArray(reply.data(), qsizetype(std::min<std::size_t>(reply.size(), maxReply)));
}
