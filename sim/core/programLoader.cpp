// Loading hex program files and their names files, and the boot program.

#include "core/machine.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

static_assert(programFileCells == Machine::memorySize, "a program file fills exactly the memory");

namespace fs = std::filesystem;

namespace {

const std::string programFolder = "programs";

// The name with its extension replaced (or added when it has none), as the loader looks for a
// program's two files.
std::string withExtension(const std::string& name, const std::string& extension)
{
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                              dot + 1 < name.size();
    if (!hasExtension)
        return name + '.' + extension;
    return name.substr(0, dot + 1) + extension;
}

bool pathExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// Whether the name is a regular file, or a link to one. Asked before a file is opened: opening
// a named pipe waits for a writer that may never come, and a device such as /dev/zero never
// ends, so neither is read at all.
bool isRegularFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Every regular file in a folder whose name has the file code before its .vxh, as the pattern
// "*CODE*.vxh" picks them; hidden files are passed over, as a file listing passes them over.
std::vector<std::string> filesWithCode(const fs::path& folder, const std::string& code)
{
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.' || name.size() < 4 || name.compare(name.size() - 4, 4, ".vxh") != 0)
            continue;
        if (name.substr(0, name.size() - 4).find(code) == std::string::npos)
            continue;
        std::error_code kind;
        if (fs::is_regular_file(it->path(), kind))
            found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

void Machine::load_program(const std::string& name)
{
    const std::optional<std::string> path = choose_program(name);
    if (!path)
        return;
    reset_for_load();
    read_program(*path);
    host.iconiseEditor();
}

std::optional<std::string> Machine::choose_program(const std::string& name)
{
    const std::string path = withExtension(name, "vxh");
    if (pathExists(folder / path))
        return path;

    const int fileCode = dataSwitches();
    if (fileCode == 0)
        return host.openFileDialog("Open Program File", (folder / programFolder).string(), "Tavik-b vxh files",
                                   ".vxh");

    const std::string code = hex4(static_cast<Word>(fileCode));
    const std::vector<std::string> matches = filesWithCode(folder / programFolder, code);
    // A file code that finds nothing to load still ends a run, as a load does: during a run
    // the message line shows "Running", and the reason would be hidden under it.
    if (matches.size() != 1 && isRunning)
        stopRun();
    if (matches.empty()) {
        prompt("Filename " + programFolder + "/*" + code + "*.vxh not found");
        return std::nullopt;
    }
    if (matches.size() > 1) {
        prompt("Ambiguous Filename");
        return std::nullopt;
    }
    const std::string found = programFolder + '/' + matches.front();
    if (!host.askOkCancel("Load File", found))
        return std::nullopt;
    return found;
}

void Machine::reset_for_load()
{
    // A load ends a run quietly: the new program stands at word 0, described, not "Halt".
    if (isRunning) {
        stopRun();
        host.setTimerRunning(false);
    }
    names.clear();
    clr_memory();
    clr_registers();
}

bool Machine::read_program(const std::string& path)
{
    loadCut = false;
    const fs::path file = folder / path;
    // A names file that is not a file is no names file.
    const fs::path namesPath = folder / withExtension(path, "vxm");
    std::ifstream namesFile;
    if (isRegularFile(namesPath))
        namesFile.open(namesPath, std::ios::binary);
    if (namesFile.is_open()) {
        setNormalColour("cyan");
        readLabels(namesFile, names);
    } else {
        setNormalColour("limegreen");
    }
    restoreMessageColour();

    // A program file that is not a file (a folder, a pipe, a device) is not found.
    std::ifstream program;
    if (isRegularFile(file))
        program.open(file, std::ios::binary);
    if (!program.is_open()) {
        prompt("Filename " + path + " not found");
        return false;
    }
    const ParsedProgram parsed = parseProgram(program);
    if (parsed.corrupt) {
        clr_memory();
        prompt("Corrupt File");
        return false;
    }
    for (const auto& [address, word] : parsed.stores)
        storeWord(address, word);
    movePc(0);
    host.setMemoryMapTitle(fs::path(path).filename().string());
    if (parsed.full)
        prompt("Store full or file error");
    loadCut = parsed.longer;
    return true;
}

void Machine::boot()
{
    const std::string bootProgram = "programb.vxh";
    if (!pathExists(folder / bootProgram))
        return;
    host.iconiseEditor();
    load_program(bootProgram);
    if (switches)
        switches->pressRun(); // the RUN key's action starts the run at once
    else
        stub("RUN");
}
