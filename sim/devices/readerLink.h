#pragma once

#include <optional>
#include <string>

// The simulator's end of the reader link as the device rules see it: a command word goes out
// and the reader's whole reply comes back as bytes, up to 1,024 of them. Nothing when the
// reader could not be reached, reset the exchange or did not end its reply in time; an empty
// reply is still a reply. The desktop's link is a socket to the tape reader; the grading
// runner's answers from the reader's own model.
class ReaderLink {
public:
    static constexpr int maxReply = 1024;

    virtual ~ReaderLink() = default;

    virtual std::optional<std::string> ptr_request(const std::string& message) = 0;
};
