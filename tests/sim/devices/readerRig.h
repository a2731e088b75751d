#pragma once

#include "tape_files.h"
#include "tape_unit.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The GUI thread's wait for an exchange when the reader lives in the same thread: the event
// loop keeps going so that the reader can answer.
inline void serveWhileWaiting(const std::function<bool()>& finished)
{
    while (!finished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Keeps the event loop going until `done()` holds or `limit` has passed; returns `done()`.
template <class Done>
bool pumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// The real tape reader in this process: its window shown, its service on a free loopback
// port, its file dialog answered by the test and its ending recorded.
struct TapeReaderUnit {
    TapeReaderUnit()
    {
        unit.window().show();
        port = unit.start_service(0).value_or(0);
    }

    void press(tapeunit::Lamp button)
    {
        static constexpr int tops[] = {40, 90, 140, 190};
        const QPoint at(42, tops[static_cast<int>(button)] + 19);
        QTest::mousePress(unit.window().Panel().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(unit.window().Panel().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Loads a tape of the given rows through the load button and, unless told not to, runs it.
    void load(const std::vector<int>& bytes, bool run = true)
    {
        nextFile = folder.write_bytes("tape" + std::to_string(++tapes) + ".vx8", bytes);
        press(tapeunit::Lamp::load);
        if (run)
            press(tapeunit::Lamp::run);
    }
    void loadFile(const std::string& path)
    {
        nextFile = path;
        press(tapeunit::Lamp::load);
        press(tapeunit::Lamp::run);
    }

    tapeunit::testing::TapeFolder folder;
    std::optional<std::string> nextFile;
    int tapes = 0;
    int ended = 0;
    tapeunit::TapeUnit unit{[this] { return nextFile; }, [this] { ++ended; }};
    quint16 port = 0;
};

// A loopback port that nothing listens on (taken from the system, then let go).
inline quint16 unusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A stand-in reader on its own thread that answers each command word from a script: in
// pieces with pauses between them, or never.
class ScriptedReader {
public:
    struct Reply {
        std::vector<std::string> pieces;
        int gapMs = 0;
        bool silent = false; // accepts, reads, and never answers
    };

    explicit ScriptedReader(std::map<std::string, Reply> script) : replies(std::move(script))
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(listener, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        server = std::thread([this] { serve(); });
    }
    ~ScriptedReader()
    {
        stopping = true;
        server.join();
        for (const int fd : held)
            ::close(fd);
        ::close(listener);
    }
    ScriptedReader(const ScriptedReader&) = delete;
    ScriptedReader& operator=(const ScriptedReader&) = delete;

    std::vector<std::string> requests() const
    {
        const std::lock_guard lock(mutex);
        return received;
    }

    quint16 port = 0;

private:
    void serve()
    {
        while (!stopping) {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            const std::string request(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
            {
                const std::lock_guard lock(mutex);
                received.push_back(request);
            }
            const auto found = replies.find(request);
            if (found != replies.end() && found->second.silent) {
                held.push_back(connection);
                continue;
            }
            if (found != replies.end())
                for (std::size_t i = 0; i < found->second.pieces.size(); ++i) {
                    if (i > 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(found->second.gapMs));
                    const std::string& piece = found->second.pieces[i];
                    ::send(connection, piece.data(), piece.size(), MSG_NOSIGNAL);
                }
            ::close(connection);
        }
    }

    std::map<std::string, Reply> replies;
    int listener = -1;
    std::vector<int> held;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<std::string> received;
    std::thread server;
};
