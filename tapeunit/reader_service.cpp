#include "reader_service.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tapeunit {

namespace {
constexpr qint64 max_request = 4096;
// A connection that has sent nothing for this long is dropped, so idle clients do not
// accumulate.
constexpr int idle_limit_ms = 30000;
}  // namespace

// The service thread: its body, `server`, runs the service's event loop until the service stops.
class ReaderService::ServiceThread : public QThread {
protected:
    void run() override { server(); }

private:
    void server() { exec(); }
};

ReaderService::ReaderService(Handler handler, quint16 port) : handler_(std::move(handler)), port_(port) {}

ReaderService::~ReaderService()
{
    stop();
}

std::optional<quint16> ReaderService::start()
{
    if (thread_)
        return listener_ && listener_->isListening() ? std::optional<quint16>(listener_->serverPort()) : std::nullopt;
    thread_ = new ServiceThread;
    thread_->start();
    std::optional<quint16> bound;
    auto* opener = new QObject;
    opener->moveToThread(thread_);
    QMetaObject::invokeMethod(
        opener,
        [this, &bound, opener] {
            open(bound);
            opener->deleteLater();
        },
        Qt::BlockingQueuedConnection);
    return bound;
}

void ReaderService::open(std::optional<quint16>& bound)
{
    listener_ = new QTcpServer;
    QObject::connect(thread_, &QThread::finished, listener_, &QObject::deleteLater);
    if (!listener_->listen(QHostAddress::LocalHost, port_)) {
        error_ = listener_->errorString();
        return;
    }
    QObject::connect(listener_, &QTcpServer::newConnection, listener_, [this] {
        while (QTcpSocket* connection = listener_->nextPendingConnection()) {
            auto* idle = new QTimer(connection);
            idle->setSingleShot(true);
            QObject::connect(idle, &QTimer::timeout, connection, &QTcpSocket::abort);
            idle->start(idle_limit_ms);
            QObject::connect(connection, &QTcpSocket::disconnected, connection, &QObject::deleteLater);
            QObject::connect(connection, &QTcpSocket::readyRead, connection, [this, connection, idle] {
                idle->stop();
                handle_client(connection);
            });
        }
    });
    bound = listener_->serverPort();
}

void ReaderService::handle_client(QTcpSocket* connection)
{
    // Once "die" has been answered the program is ending: nothing more is served, so no
    // late request can still move the tape.
    if (ended_) {
        connection->abort();
        return;
    }
    // One read makes the request: bytes arriving after it are not part of it.
    if (connection->property("served").toBool()) {
        connection->readAll();
        return;
    }
    connection->setProperty("served", true);
    const QByteArray request = connection->read(max_request);
    Reply reply;
    try {
        reply = handler_(request, closing_);
    } catch (...) {
        reply = {};
    }
    if (closing_)
        return;
    connection->write(reply.bytes.data(), static_cast<qint64>(reply.bytes.size()));
    connection->disconnectFromHost();
    if (reply.end_program) {
        ended_ = true;
        listener_->close();
        if (end_program_)
            end_program_();
    }
}

void ReaderService::stop()
{
    if (!thread_)
        return;
    closing_ = true;
    thread_->quit();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    listener_ = nullptr;
}

}  // namespace tapeunit
