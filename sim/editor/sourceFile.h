#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes `bytes` as the whole of the file at `path`, or of the file it names when it is a
// symbolic link: the new text goes to a file beside that one, in its own folder, and takes
// its name only once all of it is on disk, so the file is always whole, old or new. A name
// that leads to anything but a regular file is refused. Says why when it cannot, in the
// system's words for the step that failed.
std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes);
