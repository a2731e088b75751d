#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>

// A tape image read into its bytes, one per row in tape order. A row is nine characters:
// five holes, the sprocket ".", three holes; "O" is a hole (a 1 bit), "-" none. Blank lines
// are skipped and anything after the ninth character is ignored.
class TapeRows {
public:
    // Nothing, with `error` set, when the file cannot be read or a row is not a tape row.
    static std::optional<QByteArray> read(const std::filesystem::path& path, QString* error);
    static std::optional<QByteArray> parse(const QByteArray& text, QString* error);
    // One row's byte; nothing when it is not a tape row.
    static std::optional<unsigned char> row(const QByteArray& line);
};
