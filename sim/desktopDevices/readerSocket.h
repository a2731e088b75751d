#pragma once

#include "devices/readerLink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Where the tape reader listens, and how long an exchange may take.
struct ReaderSocketSettings {
    std::uint16_t port = 5000;
    int timeoutMs = 20000; // for the whole exchange
};

// The reader link over the host's sockets: one TCP connection to the tape reader on the
// loopback interface per request. The command word goes out in one write; the reply is
// everything the reader sends before it closes, up to 1,024 bytes. A connection the reader
// resets is no reply at all, not an empty one.
class ReaderSocket : public ReaderLink {
public:
    using Settings = ReaderSocketSettings;

    // How the GUI thread waits while an exchange runs on its worker thread: the real link
    // just blocks, as a request to the reader always has. A test whose reader lives in the
    // same thread puts in a wait that keeps the event loop going.
    using Wait = std::function<void(const std::function<bool()>& finished)>;

    explicit ReaderSocket(Settings settings = {}, Wait wait = {});
    ReaderSocket(const ReaderSocket&) = delete;
    ReaderSocket& operator=(const ReaderSocket&) = delete;

    // One exchange. Nothing when no connection could be made, the reader reset it, or the
    // reply did not end in time.
    std::optional<std::string> ptr_request(const std::string& message) override;

    // The exchange itself, on whatever thread calls it.
    static std::optional<std::string> exchange(std::uint16_t port, const std::string& message, int timeoutMs);

    Settings settings;
    Wait wait;
};
