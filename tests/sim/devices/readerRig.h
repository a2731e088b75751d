#pragma once

#include "pumpUntil.h"
#include "tape_files.h"
#include "tape_unit.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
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

// A socket listening on a free loopback port, and that port.
inline int loopbackListener(quint16& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(listener, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

// A stand-in reader on its own thread that answers each command word from a script: in
// pieces with pauses between them, or never; ending the reply with its end of file, or with
// a reset.
class ScriptedReader {
public:
    struct Reply {
        std::vector<std::string> pieces;
        int gapMs = 0;
        bool silent = false; // accepts, reads, and never answers
        bool reset = false;  // after the pieces, resets the connection instead of closing it
    };

    explicit ScriptedReader(std::map<std::string, Reply> script) : replies(std::move(script))
    {
        listener = loopbackListener(port);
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
            if (found != replies.end() && found->second.reset) {
                const linger abortive{1, 0}; // closed at once with a reset, as a crash would
                ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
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

// A stand-in reader in a process of its own that says it is running, takes the burst request
// and is then killed before it answers: the vanishing is the kernel's, as when the real reader
// is killed in the middle of a burst. With `requestUnread` the request is only looked at, so
// the kernel resets the connection (unread input) instead of closing it.
class VanishingReader {
public:
    explicit VanishingReader(bool requestUnread) : unread(requestUnread)
    {
        const int listener = loopbackListener(port);
        if (::pipe(told) != 0)
            return;
        child = ::fork();
        if (child == 0)
            serve(listener); // never returns
        ::close(listener);
        ::close(told[1]);
    }
    ~VanishingReader()
    {
        kill();
        ::close(told[0]);
    }
    VanishingReader(const VanishingReader&) = delete;
    VanishingReader& operator=(const VanishingReader&) = delete;

    // The link's wait: once the reader has the burst request, it is killed; then the exchange
    // is let run to its end.
    void killWhenTheBurstArrives(const std::function<bool()>& finished)
    {
        while (!finished()) {
            pollfd burstTaken{told[0], POLLIN, 0};
            if (::poll(&burstTaken, 1, 1) == 1)
                kill();
        }
    }

    quint16 port = 0;
    bool killed = false;

private:
    // Only calls that are safe in the child of a threaded process.
    [[noreturn]] void serve(int listener)
    {
        ::close(told[0]);
        for (;;) {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0)
                ::_exit(1);
            char request[16] = {};
            const ssize_t got = ::recv(connection, request, sizeof request - 1, unread ? MSG_PEEK : 0);
            if (got == 6 && ::memcmp(request, "status", 6) == 0) {
                if (unread)
                    ::recv(connection, request, sizeof request - 1, 0);
                ::send(connection, "\x01", 1, MSG_NOSIGNAL);
                ::close(connection);
                continue;
            }
            // The burst: say so, and wait to be killed with the connection open.
            ::write(told[1], "b", 1);
            for (;;)
                ::pause();
        }
    }

    void kill()
    {
        if (child <= 0 || killed)
            return;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        killed = true;
    }

    bool unread = false;
    int told[2] = {-1, -1};
    pid_t child = -1;
};
