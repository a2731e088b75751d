/*
 * Makes uniquely named temporary folders, and ties one to the object's lifetime by removing it
 * with its contents on destruction.
 */
#include "batch/runFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

std::optional<fs::path> RunFolder::make(const fs::path& base)
{
    fs::path under = base;
    if (under.empty()) {
        std::error_code error;
        under = fs::temp_directory_path(error);
        if (error)
            under = "/tmp";
    }
    // mkdtemp overwrites the X's in place, so it needs a writable string, which afterwards holds
    // the real name.
    std::string pattern = (under / "taviksim-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return std::nullopt;
    return fs::path(pattern);
}

RunFolder::RunFolder() : folder(make({})) {}

RunFolder::~RunFolder()
{
    if (folder) {
        std::error_code ignored;
        fs::remove_all(*folder, ignored);
    }
}
