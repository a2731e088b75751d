#pragma once

#include "batch/preparedProgram.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Each file prepared once however many cases run it: a source is assembled by the first case
// that asks for it, and the cases of the file on other threads wait for that one assembly
// rather than making their own (a huge source would otherwise cost its time and memory once
// per case, and once per thread at the same time). A file's program, and its temporary
// folder, go when its last case has taken it and let it go.
class ProgramShelf {
public:
    // `files` as given, relative to `workingDir`; each is asked for `uses` times. Sources are
    // assembled in folders under `temporaryBase` (the system's temporary folder when empty).
    ProgramShelf(std::vector<std::string> files, std::size_t uses, std::filesystem::path workingDir,
                 bool followLinks, std::filesystem::path temporaryBase = {});
    ProgramShelf(const ProgramShelf&) = delete;
    ProgramShelf& operator=(const ProgramShelf&) = delete;

    // File `index` prepared, by this call if it is the first.
    std::shared_ptr<const PreparedProgram> take(std::size_t index);

    // How many files have been prepared so far, each counted once.
    std::size_t prepared() const;

private:
    struct Shelf {
        std::mutex lock;
        std::shared_ptr<const PreparedProgram> program;
        std::size_t left = 0;
        bool done = false;
    };

    std::vector<std::string> files;
    std::filesystem::path workingDir;
    bool followLinks;
    std::filesystem::path temporaryBase;
    std::vector<Shelf> shelves;
    mutable std::mutex countLock;
    std::size_t count = 0;
};
