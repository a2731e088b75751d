#pragma once

#include "devices/readerLink.h"

#include <QByteArray>

#include <optional>

// The reader link of a grading run: answers from a tape image held in memory instead of a
// running reader, so every run reads the same bytes and no socket is opened. Without a tape
// every request goes unanswered, as when no reader runs.
//
// The reader is running from the start. "requestdata" latches the byte under the head (status
// 4, byte latched) or, past the last row, reports the end of the tape (status 3); "getdata"
// gives the byte under the head and moves the tape on a row (status back to 1); "burst" gives
// the whole tape, no more than a reply holds, and leaves the head past its end.
class TapeLink : public ReaderLink {
public:
    static constexpr int running = 1;
    static constexpr int endOfTape = 3;
    static constexpr int byteLatched = 4;

    explicit TapeLink(std::optional<QByteArray> tape);

    std::optional<QByteArray> ptr_request(const QByteArray& message) override;

private:
    std::optional<QByteArray> tape;
    qsizetype head = 0;
    int status = running;
};
