#include "output_clash.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tavika {

namespace {

namespace fs = std::filesystem;

// The file a name will reach once it is written. weakly_canonical stops at a link whose
// target does not exist yet, so such links are followed here by hand: `p.vxm -> p.vxh` must
// name p.vxh before the run has written it. A loop of links ends where the system would
// refuse to open it.
std::optional<fs::path> file_written(const std::string& name)
{
    constexpr int most_links = 40;
    std::error_code error;
    // Absolute first: weakly_canonical leaves a relative name of no existing file relative.
    fs::path path = fs::absolute(name, error);
    if (!error)
        path = fs::weakly_canonical(path, error);
    for (int links = 0; !error && links < most_links; ++links) {
        std::error_code not_there; // a file yet to be written is no link
        if (!fs::is_symlink(fs::symlink_status(path, not_there)))
            return path;
        const fs::path target = fs::read_symlink(path, error);
        if (!error)
            path = fs::weakly_canonical(path.parent_path() / target, error);
    }
    return std::nullopt;
}

// Two names of one file: the same path once "." and ".." are resolved, or one file reached by
// two paths (a link, even to a file not written yet, a different spelling of a folder).
bool same_file(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (fs::equivalent(a, b, error))
        return true;
    const std::optional<fs::path> file_a = file_written(a);
    const std::optional<fs::path> file_b = file_written(b);
    if (!file_a || !file_b)
        return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
    return *file_a == *file_b;
}

struct RunFile {
    const char* role;
    std::string name;
};

}  // namespace

std::optional<std::string> output_clash(const std::string& input, const OutputNames& outputs, bool tape)
{
    return output_clash(input, outputs, tape, false);
}

std::optional<std::string> output_clash(const std::string& input, const OutputNames& outputs, bool tape,
                                        bool listing)
{
    std::vector<RunFile> files{{"the source file", input},
                               {"the hex program file", outputs.hex},
                               {"the names file", outputs.names}};
    if (tape)
        files.push_back({"the tape image", outputs.tape});
    if (listing)
        files.push_back({"the listing", outputs.listing});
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
