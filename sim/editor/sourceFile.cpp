#include "editor/sourceFile.h"

#include <QSaveFile>

std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile save(path);
    if (!save.open(QIODevice::WriteOnly) || save.write(bytes) != bytes.size())
        return save.errorString();
    if (!save.flush())
        return qt_error_string(); // Qt sees a short write only; the system's error says why
    if (!save.commit())
        return save.errorString();
    return std::nullopt;
}
