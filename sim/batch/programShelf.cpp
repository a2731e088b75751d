#include "batch/programShelf.h"

ProgramShelf::ProgramShelf(std::vector<std::string> files_, std::size_t uses, std::filesystem::path workingDir_,
                           bool followLinks_, std::filesystem::path temporaryBase_)
    : files(std::move(files_)), workingDir(std::move(workingDir_)), followLinks(followLinks_),
      temporaryBase(std::move(temporaryBase_)), shelves(files.size())
{
    for (Shelf& shelf : shelves)
        shelf.left = uses;
}

std::shared_ptr<const PreparedProgram> ProgramShelf::take(std::size_t index)
{
    Shelf& shelf = shelves.at(index);
    // Held while the file is prepared: the file's other cases wait here for it, other files'
    // cases go on.
    const std::scoped_lock lock(shelf.lock);
    if (!shelf.done) {
        shelf.program = std::make_shared<const PreparedProgram>(files[index], workingDir, followLinks, temporaryBase);
        shelf.done = true;
        const std::scoped_lock counting(countLock);
        ++count;
    }
    std::shared_ptr<const PreparedProgram> program = shelf.program;
    // A case run again on its own, after a worker died, asks once more than was counted: it
    // gets a program of its own, kept only while it runs.
    if (!program)
        return std::make_shared<const PreparedProgram>(files[index], workingDir, followLinks, temporaryBase);
    if (shelf.left > 0 && --shelf.left == 0)
        shelf.program.reset();
    return program;
}

std::size_t ProgramShelf::prepared() const
{
    const std::scoped_lock lock(countLock);
    return count;
}
