#include "batch/preparedProgram.h"

#include "batch/runFolder.h"

#include "command_line.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view banner = "tavika V2.1";
constexpr std::string_view success = "Seems OK";

// The assembler's messages quote the student's source, which is data: a message is kept to
// its first 80 bytes, so a huge line or a file that is no source at all is never copied whole
// into a result (cut where no UTF-8 character is split, and marked so).
constexpr std::size_t quotedBytes = 80;

std::string shortened(const std::string& line)
{
    if (line.size() <= quotedBytes)
        return line;
    std::size_t end = quotedBytes;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        --end;
    return line.substr(0, end) + "…";
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(shortened(line));
    return lines;
}

} // namespace

bool PreparedProgram::isSource(const std::string& file)
{
    const std::string extension = fs::path(file).extension().string();
    return extension == ".vxs" || extension == ".VXS";
}

std::optional<std::string> PreparedProgram::notARegularFile(const fs::path& path)
{
    std::error_code error;
    switch (fs::status(path, error).type()) {
    case fs::file_type::directory: return "it is a folder, not a regular file";
    case fs::file_type::fifo: return "it is a named pipe, not a regular file";
    case fs::file_type::block:
    case fs::file_type::character: return "it is a device, not a regular file";
    case fs::file_type::socket: return "it is a socket, not a regular file";
    case fs::file_type::regular:
    case fs::file_type::not_found:
    case fs::file_type::none: return std::nullopt;
    default: return "it is not a regular file";
    }
}

std::optional<std::string> PreparedProgram::refusedLink(const fs::path& path, bool followLinks)
{
    std::error_code error;
    if (followLinks || !fs::is_symlink(path, error))
        return std::nullopt;
    return "it is a symbolic link, read only with --follow-links";
}

PreparedProgram::PreparedProgram(const std::string& file, const fs::path& workingDir, bool followLinks,
                                 const fs::path& temporaryBase)
{
    const fs::path where = workingDir / file;
    if (const std::optional<std::string> link = refusedLink(where, followLinks)) {
        why = file + " cannot be read: " + *link;
        return;
    }
    if (const std::optional<std::string> kind = notARegularFile(where)) {
        why = file + " cannot be read: " + *kind;
        return;
    }
    // A file that is not there or may not be read is the student's file going missing, told
    // the same way for a hex file as for a source: not a program that fails to assemble or
    // to load.
    errno = 0;
    if (!std::ifstream(where, std::ios::binary).is_open()) {
        why = file + " cannot be read: " + std::strerror(errno ? errno : ENOENT);
        return;
    }
    if (!isSource(file)) {
        path = file;
        return;
    }
    folder = RunFolder::make(temporaryBase);
    if (!folder) {
        said.push_back("Error: cannot make a temporary folder to assemble in");
        return;
    }
    const std::string source = where.string();
    const std::string hex = (*folder / fs::path(file).filename()).replace_extension(".vxh").string();
    const std::array<const char*, 5> arguments{"tavika", "-i", source.c_str(), "-o", hex.c_str()};
    std::ostringstream out;
    std::ostringstream err;
    const int status = tavika::run_tavika(static_cast<int>(arguments.size()), arguments.data(), out, err);

    bool assembled = false;
    for (const std::string& line : linesOf(out.str())) {
        if (line == success)
            assembled = true;
        else if (line != banner)
            said.push_back(line);
    }
    for (const std::string& line : linesOf(err.str()))
        said.push_back(line);
    if (status == 0 && assembled)
        path = hex;
}

PreparedProgram::~PreparedProgram()
{
    if (folder) {
        std::error_code ignored;
        fs::remove_all(*folder, ignored);
    }
}
