#pragma once

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

// A named pipe made at `at`; false where the file system makes none. Node.js's, under which
// the WebAssembly build of the plain tests runs, makes a regular file instead, and a test of
// how a pipe is refused has nothing to test there.
inline bool makeNamedPipe(const std::filesystem::path& at)
{
    if (::mkfifo(at.c_str(), 0600) == 0 && std::filesystem::is_fifo(at))
        return true;
    std::error_code ignored;
    std::filesystem::remove(at, ignored);
    return false;
}
