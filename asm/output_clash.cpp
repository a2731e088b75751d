#include "output_clash.h"

#include <filesystem>
#include <vector>

namespace tavika {

namespace {

namespace fs = std::filesystem;

// Two names of one file: the same path once "." and ".." are resolved, or, for files that
// exist, one file reached by two paths (a link, a different spelling of a folder).
bool same_file(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (fs::equivalent(a, b, error))
        return true;
    std::error_code error_a;
    std::error_code error_b;
    const fs::path canonical_a = fs::weakly_canonical(a, error_a);
    const fs::path canonical_b = fs::weakly_canonical(b, error_b);
    if (error_a || error_b)
        return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
    return canonical_a == canonical_b;
}

struct RunFile {
    const char* role;
    std::string name;
};

}  // namespace

std::optional<std::string> output_clash(const std::string& input, const OutputNames& outputs, bool tape)
{
    std::vector<RunFile> files{{"the source file", input},
                               {"the hex program file", outputs.hex},
                               {"the names file", outputs.names}};
    if (tape)
        files.push_back({"the tape image", outputs.tape});
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t k = i + 1; k < files.size(); ++k) {
            if (same_file(files[i].name, files[k].name))
                return "Error: " + std::string(files[k].role) + " \"" + files[k].name + "\" would be written over " +
                       files[i].role + " \"" + files[i].name + "\"";
        }
    }
    return std::nullopt;
}

}  // namespace tavika
