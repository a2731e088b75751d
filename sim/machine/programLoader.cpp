// Loading hex program files and their names files, and the boot program.

#include "machine/machine.h"

#include "panel/key.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString programFolder = QStringLiteral("programs");
const QString programExtension = QStringLiteral("vxh");
const QString namesExtension = QStringLiteral("vxm");

QString withExtension(const QString& name, const QString& extension)
{
    const QString suffix = QFileInfo(name).suffix();
    if (suffix.isEmpty())
        return name + QLatin1Char('.') + extension;
    return name.left(name.size() - suffix.size()) + extension;
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

QStringList splitLines(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

// What reading a program file gives: the words to store, in file order, with their
// addresses; whether memory filled up; whether a line was damaged.
struct ParsedProgram {
    std::vector<std::pair<int, QString>> stores;
    bool full = false;
    bool corrupt = false;
};

// Every line is checked before anything is stored, so a damaged file loads nothing rather
// than leaving a cell that cannot be read back. Reading stops where memory is full: what
// follows is ignored, checked or not.
ParsedProgram parseProgram(const QString& text)
{
    ParsedProgram parsed;
    int address = 0;
    for (const QString& line : splitLines(text)) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('m')) || line.startsWith(QLatin1Char('M'))) {
            // The address runs to the first blank; anything after it is a remark.
            const QString field = line.mid(1).section(QLatin1Char(' '), 0, 0).section(QLatin1Char('\t'), 0, 0);
            bool ok = !field.isEmpty() && std::all_of(field.begin(), field.end(), isHexDigit);
            const int target = ok ? field.toInt(&ok, 16) : 0;
            if (!ok || target > Machine::memorySize - 1) {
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
        parsed.stores.emplace_back(address, word.toUpper());
        if (++address == Machine::memorySize) {
            parsed.full = true;
            return parsed;
        }
    }
    return parsed;
}

// Label lines of a names file: ".name   1A". Equate lines and lines whose value is not a
// memory address are passed over.
void readLabels(const QString& text, std::map<int, QString>& labels)
{
    for (const QString& raw : splitLines(text)) {
        const QString line = raw.trimmed();
        if (!line.startsWith(QLatin1Char('.')))
            continue;
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() < 2)
            continue;
        bool ok = false;
        const QString& value = fields.last();
        const int address = value.toInt(&ok, 16);
        if (!ok || !std::all_of(value.begin(), value.end(), isHexDigit) || address > Machine::memorySize - 1)
            continue;
        labels[address] = fields.first();
    }
}

std::optional<QString> readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

} // namespace

void Machine::load_program(const QString& name)
{
    const QDir here(workingDir);
    QString path = withExtension(name, programExtension);

    if (!QFileInfo::exists(here.filePath(path))) {
        const int fileCode = dataSwitches();
        if (fileCode == 0) {
            const std::optional<QString> chosen =
                host.openFileDialog(QStringLiteral("Open Program File"), here.filePath(programFolder),
                                    QStringLiteral("Tavik-b vxh files"), QStringLiteral(".vxh"));
            if (!chosen)
                return;
            path = *chosen;
        } else {
            const QString code = QStringLiteral("%1").arg(fileCode, 4, 16, QLatin1Char('0')).toUpper();
            const QString pattern = QStringLiteral("*%1*.%2").arg(code, programExtension);
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
            const QDir::Filters caseRule = QDir::Filters();
#else
            const QDir::Filters caseRule = QDir::CaseSensitive;
#endif
            const QStringList matches =
                QDir(here.filePath(programFolder)).entryList({pattern}, QDir::Files | caseRule, QDir::Name);
            if (matches.isEmpty()) {
                message.prompt(QStringLiteral("Filename %1/%2 not found").arg(programFolder, pattern));
                return;
            }
            if (matches.size() > 1) {
                message.prompt(QStringLiteral("Ambiguous Filename"));
                return;
            }
            path = programFolder + QLatin1Char('/') + matches.first();
            if (!host.askOkCancel(QStringLiteral("Load File"), path))
                return;
        }
    }

    labels.clear();
    clr_memory(QString());
    clr_registers(QString());

    if (const auto names = readWhole(here.filePath(withExtension(path, namesExtension)))) {
        message.msgcolor = QStringLiteral("cyan");
        readLabels(*names, labels);
    } else {
        message.msgcolor = QStringLiteral("limegreen");
    }
    message.restoreColour();

    if (const auto text = readWhole(here.filePath(path))) {
        const ParsedProgram program = parseProgram(*text);
        if (program.corrupt) {
            clr_memory(QString());
            message.prompt(QStringLiteral("Corrupt File"));
        } else {
            for (const auto& [address, word] : program.stores)
                memory[address]->set_data(word);
            pc->set_bits(0);
            move_underline(0);
            decode_ram(0);
            read_ram_location(0, *ir);
            host.setMemoryMapTitle(QFileInfo(path).fileName());
            if (program.full)
                message.prompt(QStringLiteral("Store full or file error"));
        }
    } else {
        message.prompt(QStringLiteral("Filename %1 not found").arg(path));
    }

    host.iconiseEditor();
}

void Machine::boot()
{
    static const QString bootProgram = QStringLiteral("programb.vxh");
    if (!QFileInfo::exists(QDir(workingDir).filePath(bootProgram)))
        return;
    host.iconiseEditor();
    load_program(bootProgram);
    if (switches.runStepKey)
        switches.runStepKey->switch_down(); // its action starts the run at once
    else
        stub(QStringLiteral("RUN"));
}
