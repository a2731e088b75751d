#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A program file as a run loads it. A hex program file is loaded where it is; a source
// (`.vxs`) is assembled first, into a temporary folder of its own, so nothing is ever written
// beside a student's file. The folder goes when the program does.
class PreparedProgram {
public:
    static bool isSource(const std::string& file);

    // Why `path` is not read at all: it is there but is no regular file (a named pipe would
    // wait for a writer, a device might never end, a folder holds no program). Asked before
    // anything opens it; nothing when it is a regular file or is not there.
    static std::optional<std::string> notARegularFile(const std::filesystem::path& path);

    // Why `path` is refused as a symbolic link when links are not followed: a student's file
    // that points elsewhere (at a system file, say) must not have that file read and quoted.
    static std::optional<std::string> refusedLink(const std::filesystem::path& path, bool followLinks);

    // `file` as given, relative to `workingDir` unless absolute; a source is assembled in a
    // folder made under `temporaryBase` (the system's temporary folder when empty).
    PreparedProgram(const std::string& file, const std::filesystem::path& workingDir, bool followLinks = true,
                    const std::filesystem::path& temporaryBase = {});
    ~PreparedProgram();
    PreparedProgram(const PreparedProgram&) = delete;
    PreparedProgram& operator=(const PreparedProgram&) = delete;

    // The file the machine loads, or nothing when the source does not assemble or the file
    // cannot be read.
    const std::optional<std::string>& loadPath() const { return path; }
    // Why the file cannot be read at all ("sum.vxs cannot be read: ..."), told instead of an
    // assembly failure.
    const std::optional<std::string>& unreadable() const { return why; }
    // What the assembler said of a source that does not assemble, line by line.
    const std::vector<std::string>& messages() const { return said; }

private:
    std::optional<std::filesystem::path> folder;
    std::optional<std::string> path;
    std::vector<std::string> said;
    std::optional<std::string> why;
};
