#include "desktopDevices/readerSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>

// The exchange works on the host's sockets directly: a reader that resets the connection
// must be told apart from one that ends its reply, which a socket class that reports a reset
// as the remote end closing would make an empty reply.

namespace {

using Clock = std::chrono::steady_clock;

// The connection's socket, closed however the exchange ends.
struct Socket {
    explicit Socket(int descriptor) : fd(descriptor) {}
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    const int fd;
};

// Waits until the socket is ready for `events` or has failed; false when the time is up.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        // Rounded up: the time-out never runs out before its time.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd ready{fd, events, 0};
        const int got = ::poll(&ready, 1, static_cast<int>(left));
        if (got > 0)
            return true; // ready, or failed: the next call on the socket says which
        if (got == 0 || errno != EINTR)
            return false;
    }
}

// A socket of its own for each exchange, never passed on to the note players and the
// assembler that the simulator starts, and that never raises SIGPIPE.
int openSocket()
{
#ifdef SOCK_CLOEXEC
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
#else
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd >= 0)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
#endif
    if (fd < 0)
        return fd;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
#ifdef SO_NOSIGPIPE
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
    return fd;
}

#ifdef MSG_NOSIGNAL
constexpr int sendFlags = MSG_NOSIGNAL;
#else
constexpr int sendFlags = 0;
#endif

} // namespace

ReaderSocket::ReaderSocket(Settings settings_, Wait wait_) : settings(settings_), wait(std::move(wait_)) {}

std::optional<std::string> ReaderSocket::ptr_request(const std::string& message)
{
    std::future<std::optional<std::string>> reply =
        std::async(std::launch::async, exchange, settings.port, message, settings.timeoutMs);
    if (wait)
        wait([&reply] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return reply.get();
}

std::optional<std::string> ReaderSocket::exchange(std::uint16_t port, const std::string& message, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const Socket socket(openSocket());
    if (socket.fd < 0)
        return std::nullopt;

    sockaddr_in reader{};
    reader.sin_family = AF_INET;
    reader.sin_port = htons(port);
    reader.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&reader), sizeof reader) != 0) {
        if (errno != EINPROGRESS || !waitFor(socket.fd, POLLOUT, deadline))
            return std::nullopt;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return std::nullopt;
    }

    // The command word in one write; a write the system takes only in part goes on with the rest.
    for (std::size_t sent = 0; sent < message.size();) {
        const ssize_t wrote = ::send(socket.fd, message.data() + sent, message.size() - sent, sendFlags);
        if (wrote >= 0)
            sent += static_cast<std::size_t>(wrote);
        else if (errno != EINTR && !((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(socket.fd, POLLOUT, deadline)))
            return std::nullopt;
    }

    // A reply may arrive in several pieces: read on until the reader's end of file, so that a
    // burst is never cut short, but take no more than the reply buffer holds. A reset, at any
    // point of the reply, is a failure like a reply that does not end in time: the reader did
    // not say that it had said everything. On a time-out the connection is dropped as it is.
    constexpr std::size_t most = maxReply;
    std::string reply;
    char piece[most];
    while (reply.size() < most) {
        const ssize_t got = ::recv(socket.fd, piece, most - reply.size(), 0);
        if (got > 0)
            reply.append(piece, static_cast<std::size_t>(got));
        else if (got == 0)
            break;
        else if (errno != EINTR && !((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(socket.fd, POLLIN, deadline)))
            return std::nullopt;
    }
    // End of file on our side, then close.
    ::shutdown(socket.fd, SHUT_WR);
    return reply;
}
