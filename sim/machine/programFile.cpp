#include "machine/programFile.h"

#include "machine/lineReader.h"
#include "machine/hexWord.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// A names file longer than this is read no further: a program of 256 words needs far fewer
// label and equate lines, and reading stays quick whatever the file holds.
constexpr int namesLineLimit = 65536;

} // namespace

ParsedProgram parseProgram(QIODevice& file)
{
    ParsedProgram parsed;
    LineReader lines(file);
    int address = 0;
    // Where each cell's word stands in `stores`: a file that goes back to a cell again and
    // again replaces that cell's word instead of growing the list, so the list never holds
    // more than one word a cell, however long the file.
    std::array<int, programFileCells> storedAt;
    storedAt.fill(-1);
    while (const std::optional<LineReader::Line> read = lines.next()) {
        if (read->blank || read->head.startsWith(';'))
            continue;
        const QString line = QString::fromUtf8(read->head);
        if (line.startsWith(QLatin1Char('m')) || line.startsWith(QLatin1Char('M'))) {
            // The address runs to the first blank; anything after it is a remark. An address
            // that runs past what is kept of the line is far too long to be one.
            const QString field = line.mid(1).section(QLatin1Char(' '), 0, 0).section(QLatin1Char('\t'), 0, 0);
            const bool whole = !read->cut || field.size() + 1 < line.size();
            bool ok = whole && !field.isEmpty() && std::all_of(field.begin(), field.end(), isHexDigit);
            const int target = ok ? field.toInt(&ok, 16) : 0;
            if (!ok || target > programFileCells - 1) {
                parsed.corrupt = true;
                return parsed;
            }
            address = target;
            continue;
        }
        const QString word = line.left(4);
        if (word.size() < 4 || !std::all_of(word.begin(), word.end(), isHexDigit)) {
            parsed.corrupt = true;
            return parsed;
        }
        int& at = storedAt[static_cast<std::size_t>(address)];
        if (at >= 0) {
            parsed.stores[static_cast<std::size_t>(at)].second = word.toUpper();
        } else {
            at = static_cast<int>(parsed.stores.size());
            parsed.stores.emplace_back(address, word.toUpper());
        }
        if (++address == programFileCells) {
            parsed.full = true;
            return parsed;
        }
    }
    return parsed;
}

void readLabels(QIODevice& file, std::map<int, QString>& labels)
{
    LineReader lines(file);
    int count = 0;
    while (const std::optional<LineReader::Line> read = lines.next()) {
        if (++count > namesLineLimit)
            return;
        if (read->cut)
            continue; // no label line is that long
        const QString line = QString::fromUtf8(read->head).trimmed();
        if (!line.startsWith(QLatin1Char('.')))
            continue;
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() < 2)
            continue;
        bool ok = false;
        const QString& value = fields.last();
        const int address = value.toInt(&ok, 16);
        if (!ok || !std::all_of(value.begin(), value.end(), isHexDigit) || address > programFileCells - 1)
            continue;
        labels[address] = fields.first();
    }
}
