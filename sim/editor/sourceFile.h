#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes `bytes` as the whole of the file at `path`: the new text goes to a file beside it
// and takes its name only once all of it is on disk, so the file is always whole, old or new.
// Says why when it cannot.
std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes);
