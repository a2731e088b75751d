#pragma once

#include "reader_commands.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace tapeunit {

// The reader's side of the reader link: listens on the loopback interface and serves one
// request per connection, one connection at a time, on a thread of its own.
class ReaderService {
public:
    // Serves a request on the service thread and returns its reply; it must itself see to
    // exclusive access to the reader, giving up when `closing` is set.
    using Handler = std::function<Reply(const QByteArray& request, const std::atomic<bool>& closing)>;

    ReaderService(Handler handler, quint16 port);
    ~ReaderService();
    ReaderService(const ReaderService&) = delete;
    ReaderService& operator=(const ReaderService&) = delete;

    // Starts the service thread and opens the listening socket there. Returns the port listened
    // on (the one asked for, or a free one when that was 0), or nothing when the socket could
    // not be opened, the reason being in `error()`.
    std::optional<quint16> start();
    QString error() const { return error_; }

    // Stops serving: a request still waiting for the window is dropped.
    void stop();

    // Called on the service thread once the reply to a request that ends the program is out.
    void on_end_program(std::function<void()> end_program) { end_program_ = std::move(end_program); }

private:
    class ServiceThread;

    // Serves one connection: reads the request once, has it handled and replies.
    void handle_client(QTcpSocket* connection);
    void open(std::optional<quint16>& bound);

    Handler handler_;
    quint16 port_;
    QString error_;
    std::function<void()> end_program_;
    std::atomic<bool> closing_{false};
    bool ended_ = false;  // "die" has been answered; touched on the service thread only
    QThread* thread_ = nullptr;
    QTcpServer* listener_ = nullptr;  // lives on the service thread
};

}  // namespace tapeunit
