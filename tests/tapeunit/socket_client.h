#pragma once

#include "pumpUntil.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace tapeunit::testing {

// What a client got back for one request.
struct Answer {
    bool connected = false;
    bool closed = false;  // the server ended the reply (end of stream) before the client gave up
    std::string bytes;
};

// One request as the simulator makes it: connect to 127.0.0.1:port, send the bytes in one write,
// read the reply to its end. Blocks; gives up after `limit`.
inline Answer exchange_blocking(quint16 port, const std::string& request,
                                std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    Answer answer;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return answer;
    timeval timeout{};
    timeout.tv_sec = limit.count() / 1000;
    timeout.tv_usec = (limit.count() % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        answer.connected = true;
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            for (;;) {
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got > 0) {
                    answer.bytes.append(buffer, static_cast<std::size_t>(got));
                    continue;
                }
                answer.closed = got == 0;
                break;
            }
        }
    }
    ::close(fd);
    return answer;
}

// Keeps the window's event loop going until `future` is ready or `limit` has passed.
template <class T>
bool pump_until_ready(std::future<T>& future, std::chrono::milliseconds limit = std::chrono::seconds(15))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace tapeunit::testing
