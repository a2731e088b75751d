#include "devices/readerLink.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <chrono>
#include <future>

ReaderLink::ReaderLink(Settings settings_, Wait wait_) : settings(settings_), wait(std::move(wait_)) {}

std::optional<QByteArray> ReaderLink::ptr_request(const QByteArray& message)
{
    std::future<std::optional<QByteArray>> reply =
        std::async(std::launch::async, exchange, settings.port, message, settings.timeoutMs);
    if (wait)
        wait([&reply] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return reply.get();
}

std::optional<QByteArray> ReaderLink::exchange(quint16 port, const QByteArray& message, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto remaining = [&] { return static_cast<int>(std::max<qint64>(0, timeoutMs - clock.elapsed())); };

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(remaining()))
        return std::nullopt;
    socket.write(message);
    socket.flush();

    // A reply may arrive in several pieces: read on until the reader closes, so that a burst
    // is never cut short, but take no more than the reply buffer holds.
    QByteArray reply;
    for (;;) {
        reply += socket.read(maxReply - reply.size());
        if (reply.size() >= maxReply)
            break;
        if (socket.state() != QAbstractSocket::ConnectedState)
            break; // the reader's end of file; whatever it sent has been read above
        if (!socket.waitForReadyRead(remaining())) {
            if (socket.error() == QAbstractSocket::RemoteHostClosedError ||
                socket.state() != QAbstractSocket::ConnectedState) {
                reply += socket.read(maxReply - reply.size());
                break;
            }
            socket.abort(); // no reply in time: dropped without a goodbye
            return std::nullopt;
        }
    }
    // End of file on our side, then close.
    socket.disconnectFromHost();
    return reply;
}
