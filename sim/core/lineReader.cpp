#include "core/lineReader.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::size_t largestChunk = 64 * 1024;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

} // namespace

LineReader::LineReader(std::istream& in_, std::size_t keep_) : in(in_), keep(keep_) {}

bool LineReader::fill()
{
    if (ended)
        return false;
    buffer.resize(chunk);
    in.read(buffer.data(), static_cast<std::streamsize>(chunk));
    buffer.resize(static_cast<std::size_t>(in.gcount()));
    at = 0;
    chunk = std::min(chunk * 2, largestChunk);
    // The first read holds the whole mark whenever the file begins with one: a read comes
    // back short only at the end of the file.
    if (atStart) {
        atStart = false;
        if (std::string_view(buffer).starts_with(byteOrderMark)) {
            at = byteOrderMark.size();
            if (at == buffer.size())
                return fill(); // the mark was all the file held
        }
    }
    if (buffer.empty()) {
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
            return any ? std::optional<Line>(std::move(line)) : std::nullopt;
        // The flag outlives both the call and the chunk, so a CR LF pair split between two reads
        // still ends one line, and a final CR LF adds no empty line.
        if (afterCarriageReturn) {
            afterCarriageReturn = false;
            if (buffer[at] == '\n') {
                ++at;
                continue;
            }
        }
        any = true;
        const char* const begin = buffer.data() + at;
        const char* const end = buffer.data() + buffer.size();
        const char* const stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        if (line.blank)
            line.blank = std::all_of(begin, stop, isBlank);
        // The head never grows past keep, so this cannot wrap below zero. With keep at 4, "abcdef"
        // leaves "abcd" and cut set.
        const std::size_t room = keep - line.head.size();
        const auto length = static_cast<std::size_t>(stop - begin);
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
