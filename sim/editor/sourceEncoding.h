#pragma once

#include <QByteArray>
#include <QString>

// How a source's bytes became its text, so that Save gives the same bytes back.
enum class SourceEncoding { Utf8, Latin1 };

struct DecodedSource {
    QString text;
    SourceEncoding encoding = SourceEncoding::Utf8;
};

struct EncodedSource {
    QByteArray bytes;
    SourceEncoding encoding = SourceEncoding::Utf8;
};

// Bytes that are valid UTF-8 are read as UTF-8; anything else as Latin-1, where every byte is
// a character, so that no byte is lost or replaced on the way to the screen and back.
DecodedSource decodeSource(const QByteArray& bytes);

// The text in `encoding`. A text that Latin-1 cannot hold (a character typed beyond it) is
// written as UTF-8 rather than with question marks, and the result says so.
EncodedSource encodeSource(const QString& text, SourceEncoding encoding);
