/*
 * Reads a text picture of a tape into bytes: read loads the file and hands its text to parse,
 * which splits it into lines and has row decode each one. The first bad row fails the whole tape,
 * so a partial tape is never returned. read puts the file name in front of the reason parse gives.
 */
#include "batch/tapeRows.h"

#include <QList>

#include <fstream>
#include <iterator>

std::optional<unsigned char> TapeRows::row(const QByteArray& line)
{
    constexpr int width = 9;
    constexpr int sprocket = 5;
    if (line.size() < width || line[sprocket] != '.')
        return std::nullopt;
    int value = 0;
    for (int i = 0; i < width; ++i) {
        if (i == sprocket)
            continue;
        const char hole = line[i];
        if (hole != 'O' && hole != '-')
            return std::nullopt;
        // The leftmost hole ends up as the highest bit: "-O--O.--O" gives 01001001, which is 0x49.
        value = (value << 1) | (hole == 'O' ? 1 : 0);
    }
    return static_cast<unsigned char>(value);
}

std::optional<QByteArray> TapeRows::parse(const QByteArray& text, QString* error)
{
    QByteArray bytes;
    int number = 0;
    for (QByteArray line : text.split('\n')) {
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the text.
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<unsigned char> byte = row(line);
        if (!byte) {
            if (error)
                *error = QStringLiteral("line %1 is not a tape row: \"%2\"").arg(number).arg(QString::fromLatin1(line.left(20)));
            return std::nullopt;
        }
        bytes.append(static_cast<char>(*byte));
    }
    return bytes;
}

std::optional<QByteArray> TapeRows::read(const std::filesystem::path& path, QString* error)
{
    const QString name = QString::fromStdString(path.string());
    std::ifstream file(path, std::ios::binary);
    std::error_code ignored;
    // On Linux a directory can be opened as a stream and would then read as an empty tape, so it
    // is refused here.
    if (!file || std::filesystem::is_directory(path, ignored)) {
        if (error)
            *error = QStringLiteral("cannot read the tape image %1").arg(name);
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    QString why;
    std::optional<QByteArray> bytes = parse(QByteArray::fromStdString(text), &why);
    if (!bytes && error)
        *error = QStringLiteral("tape image %1: %2").arg(name, why);
    return bytes;
}
