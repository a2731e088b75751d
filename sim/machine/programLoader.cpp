// Loading hex program files and their names files, and the boot program.

#include "machine/machine.h"

#include "machine/lineReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// A names file longer than this is read no further: a program of 256 words needs far fewer
// label and equate lines, and reading stays quick whatever the file holds.
constexpr int namesLineLimit = 65536;

// What reading a program file gives: the words to store, in file order, with their
// addresses; whether memory filled up; whether a line was damaged.
struct ParsedProgram {
    std::vector<std::pair<int, QString>> stores;
    bool full = false;
    bool corrupt = false;
};

// Every line is checked before anything is stored, so a damaged file loads nothing rather
// than leaving a cell that cannot be read back. Reading stops where memory is full: what
// follows is never read, so a file of any size loads in the time its first words take.
ParsedProgram parseProgram(QIODevice& file)
{
    ParsedProgram parsed;
    LineReader lines(file);
    int address = 0;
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
        if (!ok || !std::all_of(value.begin(), value.end(), isHexDigit) || address > Machine::memorySize - 1)
            continue;
        labels[address] = fields.first();
    }
}

} // namespace

void Machine::load_program(const QString& name)
{
    const std::optional<QString> path = choose_program(name);
    if (!path)
        return;
    reset_for_load();
    read_program(*path);
    host.iconiseEditor();
}

std::optional<QString> Machine::choose_program(const QString& name)
{
    const QDir here(workingDir);
    const QString path = withExtension(name, programExtension);
    if (QFileInfo::exists(here.filePath(path)))
        return path;

    const int fileCode = dataSwitches();
    if (fileCode == 0)
        return host.openFileDialog(QStringLiteral("Open Program File"), here.filePath(programFolder),
                                   QStringLiteral("Tavik-b vxh files"), QStringLiteral(".vxh"));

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
        return std::nullopt;
    }
    if (matches.size() > 1) {
        message.prompt(QStringLiteral("Ambiguous Filename"));
        return std::nullopt;
    }
    const QString found = programFolder + QLatin1Char('/') + matches.first();
    if (!host.askOkCancel(QStringLiteral("Load File"), found))
        return std::nullopt;
    return found;
}

void Machine::reset_for_load()
{
    // A load ends a run quietly: the new program stands at word 0, described, not "Halt".
    if (running)
        stop_run();
    labels.clear();
    clr_memory(QString());
    clr_registers(QString());
}

void Machine::read_program(const QString& path)
{
    const QDir here(workingDir);
    QFile names(here.filePath(withExtension(path, namesExtension)));
    if (names.open(QIODevice::ReadOnly)) {
        message.msgcolor = QStringLiteral("cyan");
        readLabels(names, labels);
    } else {
        message.msgcolor = QStringLiteral("limegreen");
    }
    message.restoreColour();

    QFile file(here.filePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        message.prompt(QStringLiteral("Filename %1 not found").arg(path));
        return;
    }
    const ParsedProgram program = parseProgram(file);
    if (program.corrupt) {
        clr_memory(QString());
        message.prompt(QStringLiteral("Corrupt File"));
        return;
    }
    for (const auto& [address, word] : program.stores)
        memory[address]->set_data(word);
    movePc(0);
    host.setMemoryMapTitle(QFileInfo(path).fileName());
    if (program.full)
        message.prompt(QStringLiteral("Store full or file error"));
}

void Machine::boot()
{
    static const QString bootProgram = QStringLiteral("programb.vxh");
    if (!QFileInfo::exists(QDir(workingDir).filePath(bootProgram)))
        return;
    host.iconiseEditor();
    load_program(bootProgram);
    if (switches)
        switches->pressRun(); // the RUN key's action starts the run at once
    else
        stub(QStringLiteral("RUN"));
}
