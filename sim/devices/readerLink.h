#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <optional>

// Where the tape reader listens, and how long an exchange may take.
struct ReaderLinkSettings {
    quint16 port = 5000;
    int timeoutMs = 20000; // for the whole exchange
};

// The simulator's end of the reader link: one TCP connection to the tape reader on the
// loopback interface per request. The command word goes out in one write; the reply is
// everything the reader sends before it closes, up to 1,024 bytes. A connection the reader
// resets is no reply at all, not an empty one. A link that answers from somewhere other than
// a socket overrides the request.
class ReaderLink {
public:
    static constexpr int maxReply = 1024;

    using Settings = ReaderLinkSettings;

    // How the GUI thread waits while an exchange runs on its worker thread: the real link
    // just blocks, as a request to the reader always has. A test whose reader lives in the
    // same thread puts in a wait that keeps the event loop going.
    using Wait = std::function<void(const std::function<bool()>& finished)>;

    explicit ReaderLink(Settings settings = {}, Wait wait = {});
    virtual ~ReaderLink() = default;
    ReaderLink(const ReaderLink&) = delete;
    ReaderLink& operator=(const ReaderLink&) = delete;

    // One exchange. Nothing when no connection could be made, the reader reset it, or the
    // reply did not end in time.
    virtual std::optional<QByteArray> ptr_request(const QByteArray& message);

    // The exchange itself, on whatever thread calls it.
    static std::optional<QByteArray> exchange(quint16 port, const QByteArray& message, int timeoutMs);

    Settings settings;
    Wait wait;
};
