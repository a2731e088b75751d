#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tapeunit::testing {

// A tape row as the assembler writes it: eight bits, "O" for a hole, "." after the fifth.
inline std::string row_text(int byte)
{
    std::string row;
    for (int bit = 7; bit >= 0; --bit) {
        row += (byte >> bit) & 1 ? 'O' : '-';
        if (bit == 3)
            row += '.';
    }
    return row;
}

// A folder of its own for a test's tape images, removed with the object.
class TapeFolder {
public:
    TapeFolder()
    {
        static std::atomic<int> count{0};
        path_ = std::filesystem::temp_directory_path()
            / ("tapeunit_test_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
        std::filesystem::create_directories(path_);
    }
    ~TapeFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TapeFolder(const TapeFolder&) = delete;
    TapeFolder& operator=(const TapeFolder&) = delete;

    // Writes the given lines, each with a line break; returns the file's path.
    std::string write_lines(const std::string& name, const std::vector<std::string>& lines) const
    {
        const std::filesystem::path file = path_ / name;
        std::ofstream out(file, std::ios::binary);
        for (const std::string& line : lines)
            out << line << '\n';
        return file.string();
    }

    // Writes a tape image of the given bytes.
    std::string write_bytes(const std::string& name, const std::vector<int>& bytes) const
    {
        std::vector<std::string> lines;
        for (int byte : bytes)
            lines.push_back(row_text(byte));
        return write_lines(name, lines);
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tapeunit::testing
