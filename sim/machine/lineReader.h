#pragma once

#include <QByteArray>
#include <QIODevice>

#include <optional>

// Reads a text file line by line, keeping at most the first `keep` bytes of each line, so a
// file of any size or a line of any length is read in bounded memory. Lines end at "\n", "\r\n"
// or a lone "\r"; the last line needs no end.
class LineReader {
public:
    struct Line {
        QByteArray head; // the line's first bytes, without its end
        bool cut = false; // more followed that was not kept
        bool blank = true; // the whole line, kept or not, is blanks and tabs only
    };

    static constexpr qsizetype defaultKeep = 4096;

    explicit LineReader(QIODevice& device, qsizetype keep = defaultKeep);

    // The next line, or nothing at the end of the file or on a read error.
    std::optional<Line> next();

private:
    bool fill();

    QIODevice& device;
    const qsizetype keep;
    QByteArray buffer;
    qsizetype at = 0;
    bool ended = false;
    bool afterCarriageReturn = false; // the last line ended with "\r": a "\n" next is part of it
};
