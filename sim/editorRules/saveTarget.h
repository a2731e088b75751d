#pragma once

#include <filesystem>
#include <string>
#include <variant>

// Where Save puts a source: the file of that name, or, when the name is a symbolic link, the
// file the link names (through any chain of links). Save replaces that file whole, writing
// beside it in its own folder, so only a regular file, or none yet, can take the text: a
// device, a pipe, a socket or a folder would be replaced by a file, or written into in part.
struct SaveTarget {
    std::filesystem::path path; // no link: the file itself
    bool exists = false;
};

struct SaveRefused {
    std::string reason; // what follows "Cannot write {name}: " in the console
};

std::variant<SaveTarget, SaveRefused> saveTarget(const std::filesystem::path& file);
