#pragma once

#include "reader_state.h"

#include <string>
#include <string_view>

namespace tapeunit {

// What one request answers, and whether the program must end once the answer is out.
struct Reply {
    std::string bytes;
    bool end_program = false;
};

// The effect of each request word on the reader, and its reply. Runs on the window's thread.
class ReaderCommands {
public:
    explicit ReaderCommands(ReaderState& state);

    // Serves one request as received. Anything but exactly one command word gets an empty reply
    // and changes nothing; bytes that are not text can never match a word.
    Reply handle(std::string_view request);

    // Runs the whole tape through the head, collecting every row's byte into the burst buffer.
    bool fill_burst_buffer();

private:
    Reply status(std::string_view request);
    Reply requestdata(std::string_view request);
    Reply getdata(std::string_view request);
    Reply burst(std::string_view request);
    Reply die(std::string_view request);

    ReaderState& state_;
};

}  // namespace tapeunit
