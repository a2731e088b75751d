#pragma once

// The grading runner run as a command would be, in a folder of its own, with what it writes
// kept for the test.

#include "batch/batchRunner.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using Json = nlohmann::json;

// Whether `text` holds `part` anywhere.
inline bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// A folder of its own under the system's temporary folder, removed with everything in it.
struct ScratchFolder {
    ScratchFolder()
    {
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (;;) {
            path = std::filesystem::temp_directory_path() / ("tavik-batch-" + std::to_string(random()));
            if (std::filesystem::create_directory(path))
                break;
        }
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};

struct BatchRig {
    // A file in the folder: program words one to a line, or any text.
    void write(const std::string& name, const std::string& contents) const
    {
        std::ofstream(dir.path / name, std::ios::binary) << contents;
    }
    std::string path(const std::string& name) const { return (dir.path / name).string(); }

    int run(const std::vector<std::string>& arguments)
    {
        BatchRunner runner(
            [this](std::string_view line) {
                out += line;
                return true;
            },
            [this](std::string_view text) {
                err += text;
                return true;
            },
            dir.path.string());
        return runner.run(commandLine(arguments));
    }

    // A command line as main() hands it over: the program name first, every argument as bytes.
    static std::vector<std::string> commandLine(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> line{"taviksim"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        return line;
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> all;
        std::size_t start = 0;
        for (std::size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', start)) {
            all.push_back(out.substr(start, end - start));
            start = end + 1;
        }
        if (start < out.size())
            all.push_back(out.substr(start));
        return all;
    }
    // Each line read as JSON; a line that is not JSON reads as null.
    std::vector<Json> objects() const
    {
        std::vector<Json> all;
        for (const std::string& line : lines())
            all.push_back(Json::parse(line, nullptr, false));
        return all;
    }

    ScratchFolder dir;
    std::string out;
    std::string err;
};
