#include "editor/sourceFile.h"

#include "editorRules/saveTarget.h"

#include <QFile>
#include <QSaveFile>

#include <filesystem>
#include <variant>

std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const std::variant<SaveTarget, SaveRefused> target =
        saveTarget(std::filesystem::path(QFile::encodeName(path).toStdString()));
    if (const auto* refused = std::get_if<SaveRefused>(&target))
        return QString::fromStdString(refused->reason);
    const SaveTarget& file = std::get<SaveTarget>(target);
    const QString targetPath = QFile::decodeName(QByteArray::fromStdString(file.path.string()));

    // The save file only asks whether the old file may be written, and says "not writable"
    // whatever the cause; opening it for writing, without cutting it, tells the real cause
    // (a read-only file system, no permission).
    if (file.exists) {
        QFile probe(targetPath);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            return probe.errorString();
    }

    QSaveFile save(targetPath);
    if (!save.open(QIODevice::WriteOnly) || save.write(bytes) != bytes.size())
        return save.errorString();
    if (!save.flush())
        return qt_error_string(); // Qt sees a short write only; the system's error says why
    if (!save.commit())
        return save.errorString();
    return std::nullopt;
}
