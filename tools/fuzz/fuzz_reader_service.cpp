// The reader service's request handling, driven by the fuzzer through any mix of panel button
// presses (with a tape the fuzzer writes) and request bytes. Besides not crashing, every reply
// must be one of the forms the link allows: one byte for "status", "getdata" and "die" (the
// status before the request, the latched byte), the request echoed for "requestdata", the
// earlier bursts followed by the whole tape for "burst", and nothing, with no change to the
// reader, for anything else. The reader's own state stays within its ranges throughout.

#include "fuzzCheck.h"

#include "panel_actions.h"
#include "reader_commands.h"
#include "reader_state.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tapeunit;

class QuietView : public ReaderView {
public:
    void show_rows(const ReaderWindowSlots&) override {}
    void show_name(const std::string&) override {}
    void clear_name() override {}
    void move_name(int) override {}
    void set_lamp(Lamp which, LampState state) override { lamps[static_cast<std::size_t>(which)] = state; }
    LampState lamp(Lamp which) const override { return lamps[static_cast<std::size_t>(which)]; }
    void bring_up_to_date() override {}
    void take_focus() override {}
    void report(const std::string&) override {}

private:
    std::array<LampState, 4> lamps{};
};

// Where this fuzzing process writes the tapes it loads. Memory-backed storage where there is
// some: on a disk that discards freed blocks, truncating the tape for every input waits on the
// device and halves the rate.
const std::string& tapePath()
{
    static const std::string path = [] {
        std::error_code error;
        const std::filesystem::path shared("/dev/shm");
        const std::filesystem::path folder =
            std::filesystem::is_directory(shared, error) && ::access(shared.c_str(), W_OK) == 0
                ? shared
                : std::filesystem::temp_directory_path();
        return (folder / ("tavik-fuzz-tape-" + std::to_string(::getpid()) + ".vx8")).string();
    }();
    // Memory-backed files outlive the process unless removed.
    static const struct Remover {
        ~Remover() { std::remove(path.c_str()); }
    } remover;
    return path;
}

bool validStatus(int status)
{
    return status == 0 || status == 1 || status == 2 || status == 3 || status == 4 || status == 6 || status == 8;
}

void checkState(const ReaderState& state)
{
    FUZZ_CHECK(validStatus(state.status()));
    FUZZ_CHECK(state.tapedata() >= 0 && state.tapedata() <= 255);
    FUZZ_CHECK(state.tapedatabuffer() >= 0 && state.tapedatabuffer() <= 255);
    FUZZ_CHECK(state.bufferpointer() <= window_rows);
    FUZZ_CHECK(state.datapointer() >= 0 && state.datapointer() <= static_cast<int>(state.datafile().size()));
    FUZZ_CHECK(state.burstbuffer().size() <= max_tape_rows);
    for (const int slot : state.readerbuffer())
        FUZZ_CHECK(slot >= -255 && slot <= 255);
}

// A tape the assembler could have written: one row per byte.
std::string tapeText(const std::string& bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        for (int bit = 7; bit >= 0; --bit) {
            text += (byte >> bit) & 1 ? 'O' : '-';
            if (bit == 3)
                text += '.';
        }
        text += '\n';
    }
    return text;
}

void request(ReaderCommands& commands, const ReaderState& state, const std::string& bytes)
{
    const int statusBefore = state.status();
    const int latchedBefore = state.tapedatabuffer();
    const std::string burstBefore = state.burstbuffer();
    const int pointerBefore = state.bufferpointer();
    const int dataBefore = state.datapointer();

    const Reply reply = commands.handle(bytes);

    FUZZ_CHECK(reply.end_program == (bytes == "die"));
    if (bytes == "status" || bytes == "die") {
        FUZZ_CHECK(reply.bytes == std::string(1, static_cast<char>(statusBefore)));
    } else if (bytes == "getdata") {
        FUZZ_CHECK(reply.bytes == std::string(1, static_cast<char>(latchedBefore)));
    } else if (bytes == "requestdata") {
        FUZZ_CHECK(reply.bytes == "requestdata");
    } else if (bytes == "burst") {
        FUZZ_CHECK(reply.bytes == state.burstbuffer());
        FUZZ_CHECK(reply.bytes.starts_with(burstBefore));
        std::string tape;
        for (const int row : state.datafile())
            tape += static_cast<char>(std::abs(row));
        const std::string expected = (burstBefore + tape).substr(0, max_tape_rows);
        FUZZ_CHECK(reply.bytes == expected);
    } else {
        FUZZ_CHECK(reply.bytes.empty());
        FUZZ_CHECK(state.status() == statusBefore);
        FUZZ_CHECK(state.tapedatabuffer() == latchedBefore);
        FUZZ_CHECK(state.bufferpointer() == pointerBefore && state.datapointer() == dataBefore);
        FUZZ_CHECK(state.burstbuffer() == burstBefore);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::array<const char*, 5> words{"status", "requestdata", "getdata", "burst", "die"};
    static constexpr std::array<const char*, 4> buttons{"pty", "load", "alloc", "run"};

    FuzzedDataProvider input(data, size);
    QuietView view;
    ReaderState state(view);
    ReaderCommands commands(state);
    // Either a tape of whole rows, or raw text to see what the reader makes of it.
    const bool rowsOnly = input.ConsumeBool();
    const std::string tape = input.ConsumeRandomLengthString(600);
    PanelActions panel(state, [&]() -> std::optional<std::string> {
        std::ofstream(tapePath(), std::ios::binary | std::ios::trunc) << (rowsOnly ? tapeText(tape) : tape);
        return tapePath();
    });

    checkState(state);
    for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            FUZZ_CHECK(panel.perform(buttons[input.ConsumeIntegralInRange<std::size_t>(0, buttons.size() - 1)]));
            break;
        case 1:
        case 2:
            request(commands, state, words[input.ConsumeIntegralInRange<std::size_t>(0, words.size() - 1)]);
            break;
        default:
            request(commands, state, input.ConsumeRandomLengthString(32));
            break;
        }
        checkState(state);
    }
    return 0;
}
