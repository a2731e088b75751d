/*
 * Answers the service's request words by reading and advancing the reader state. handle picks a
 * member function by exact match, and each returns the bytes to send. A single row is fetched in
 * two steps, requestdata to latch it and getdata to collect it, while burst gathers the whole tape
 * in one reply.
 */
#include "reader_commands.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace tapeunit {

namespace {

std::string one_byte(int value)
{
    // Keeps the low eight bits, so 300 is sent as 44 and -1 as 255.
    return std::string(1, static_cast<char>(value & 0xFF));
}

}  // namespace

ReaderCommands::ReaderCommands(ReaderState& state) : state_(state) {}

Reply ReaderCommands::handle(std::string_view request)
{
    using Handler = Reply (ReaderCommands::*)(std::string_view);
    static constexpr std::array<std::pair<std::string_view, Handler>, 5> words{{
        {"status", &ReaderCommands::status},
        {"requestdata", &ReaderCommands::requestdata},
        {"getdata", &ReaderCommands::getdata},
        {"burst", &ReaderCommands::burst},
        {"die", &ReaderCommands::die},
    }};
    for (const auto& [word, handler] : words) {
        if (request == word)
            return (this->*handler)(request);
    }
    return {};
}

Reply ReaderCommands::status(std::string_view)
{
    // The reply is built before the status changes, so a reset is reported once and the next
    // request sees idle.
    Reply reply{one_byte(state_.status())};
    if (state_.status() == status_code::reset)
        state_.change_status(status_code::idle);
    state_.view().set_lamp(Lamp::alloc, LampState::on);
    return reply;
}

Reply ReaderCommands::requestdata(std::string_view request)
{
    // Without a loaded and running tape nothing is latched, yet the word is still echoed; the echo
    // alone does not prove that a new row is ready.
    if (state_.loaded() && state_.running()) {
        state_.change_status(status_code::idle);
        state_.latch_tapedata();
        state_.change_status(status_code::byte_latched);
    }
    return {std::string(request)};
}

Reply ReaderCommands::getdata(std::string_view)
{
    // The byte is copied before the pointer moves on, so the reply holds the row latched earlier.
    Reply reply{one_byte(state_.tapedatabuffer())};
    state_.bump_bufferpointer();
    return reply;
}

Reply ReaderCommands::burst(std::string_view)
{
    state_.view().take_focus();
    fill_burst_buffer();
    return {state_.burstbuffer()};
}

Reply ReaderCommands::die(std::string_view)
{
    // The flag asks the caller to end the program after sending the status byte.
    return {one_byte(state_.status()), true};
}

bool ReaderCommands::fill_burst_buffer()
{
    // The tape's rows are taken from the tape itself, not from the head, so a burst sends every
    // row with all eight bits whatever has been read before and whatever the parity says.
    const std::size_t rows = state_.datafile().size();
    for (std::size_t i = 0; i < rows; ++i) {
        // Rows may be stored negative; the sign is dropped, so -65 and 65 both send 65.
        state_.append_burst(static_cast<unsigned char>(std::abs(state_.datafile()[i])));
        state_.bump_bufferpointer();
        state_.view().set_lamp(Lamp::alloc, LampState::on);
    }
    return true;
}

}  // namespace tapeunit
