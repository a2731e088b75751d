// Loading hex program files and their names files, and the boot program.

#include "machine/machine.h"

#include "machine/programFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// read_program indexes memory with the parser's addresses and no check of its own, so the parser's
// highest address, programFileCells - 1, has to be the last cell.
static_assert(programFileCells == Machine::memorySize, "a program file fills exactly the memory");

namespace {

const QString programFolder = QStringLiteral("programs");
const QString programExtension = QStringLiteral("vxh");
const QString namesExtension = QStringLiteral("vxm");

QString withExtension(const QString& name, const QString& extension)
{
    const QString suffix = QFileInfo(name).suffix();
    if (suffix.isEmpty())
        return name + QLatin1Char('.') + extension;
    // Only what follows the last dot is replaced: "programs/x.vxh" becomes "programs/x.vxm".
    return name.left(name.size() - suffix.size()) + extension;
}

} // namespace

// The file is chosen before the reset, so a cancelled dialog or a failed search returns before
// anything is cleared.
void Machine::load_program(const QString& name)
{
    const std::optional<QString> path = choose_program(name);
    if (!path)
        return;
    reset_for_load();
    read_program(*path);
    host.iconiseEditor();
}

// Tries the given name in the working directory first, then the data switches: zero opens the
// dialog, any other value searches the program folder for a file name holding that value.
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

    // Four upper-case hex digits, zero-padded: switches at 31 give "001F" and so the pattern
    // "*001F*.vxh".
    const QString code = QStringLiteral("%1").arg(fileCode, 4, 16, QLatin1Char('0')).toUpper();
    const QString pattern = QStringLiteral("*%1*.%2").arg(code, programExtension);
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // Without the CaseSensitive flag, name filters match in either case.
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

// Has to come before read_program, because clr_memory empties the labels that the names file then
// fills.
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
    // The names file is optional: without one the load goes on with no labels, and only the
    // message colour differs.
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
        // Nothing has been stored yet, but the labels may already be read; clearing again drops
        // them and resets the colour and title. The prompt follows because clr_memory sets an
        // empty one itself.
        clr_memory(QString());
        message.prompt(QStringLiteral("Corrupt File"));
        return;
    }
    for (const auto& [address, word] : program.stores)
        memory[address]->set_data(word);
    movePc(0);
    host.setMemoryMapTitle(QFileInfo(path).fileName());
    // Set as soon as a word lands in the last cell; the words read up to then stay loaded.
    if (program.full)
        message.prompt(QStringLiteral("Store full or file error"));
}

void Machine::boot()
{
    static const QString bootProgram = QStringLiteral("programb.vxh");
    // Checked here because load_program would otherwise fall back to the switches or the dialog.
    if (!QFileInfo::exists(QDir(workingDir).filePath(bootProgram)))
        return;
    host.iconiseEditor();
    load_program(bootProgram);
    if (switches)
        switches->pressRun(); // the RUN key's action starts the run at once
    else
        stub(QStringLiteral("RUN"));
}
