#include "machine/lineReader.h"

#include <algorithm>

namespace {

constexpr qint64 chunkSize = 64 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

} // namespace

LineReader::LineReader(QIODevice& device_, qsizetype keep_) : device(device_), keep(keep_) {}

bool LineReader::fill()
{
    if (ended)
        return false;
    // A small file is read in one piece of its own size: a program file is a few hundred
    // bytes, and a buffer far larger than that costs more than reading it.
    const qint64 left = device.bytesAvailable();
    if (left <= 0 && device.atEnd()) {
        ended = true;
        return false;
    }
    buffer = device.read(left > 0 ? std::min(left, chunkSize) : chunkSize);
    at = 0;
    if (buffer.isEmpty()) {
        ended = true;
        return false;
    }
    return true;
}

std::optional<LineReader::Line> LineReader::next()
{
    Line line;
    bool any = false; // a line exists once a byte or its end has been seen
    for (;;) {
        if (at >= buffer.size() && !fill())
            return any ? std::optional<Line>(line) : std::nullopt;
        if (afterCarriageReturn) {
            afterCarriageReturn = false;
            if (buffer[at] == '\n') {
                ++at;
                continue;
            }
        }
        any = true;
        const char* const begin = buffer.constData() + at;
        const char* const end = buffer.constData() + buffer.size();
        const char* const stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        if (line.blank)
            line.blank = std::all_of(begin, stop, isBlank);
        const qsizetype room = keep - line.head.size();
        const qsizetype length = stop - begin;
        line.head.append(begin, std::min(room, length));
        if (length > room)
            line.cut = true;
        at += length;
        if (stop != end) {
            afterCarriageReturn = *stop == '\r';
            ++at;
            return line;
        }
    }
}
