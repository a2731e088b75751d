#include "batch/tapeLink.h"

#include <algorithm>

TapeLink::TapeLink(std::optional<QByteArray> tape_) : tape(std::move(tape_)) {}

std::optional<QByteArray> TapeLink::ptr_request(const QByteArray& message)
{
    if (!tape)
        return std::nullopt;
    const auto oneByte = [](int value) { return QByteArray(1, static_cast<char>(value & 0xFF)); };
    if (message == "status")
        return oneByte(status);
    if (message == "requestdata") {
        status = head < tape->size() ? byteLatched : endOfTape;
        return message;
    }
    if (message == "getdata") {
        const QByteArray reply = oneByte(head < tape->size() ? static_cast<unsigned char>(tape->at(head)) : 0);
        head = std::min(head + 1, tape->size());
        status = running;
        return reply;
    }
    if (message == "burst") {
        const QByteArray reply = tape->left(maxReply);
        head = tape->size();
        return reply;
    }
    if (message == "die")
        return oneByte(status);
    return QByteArray();
}
