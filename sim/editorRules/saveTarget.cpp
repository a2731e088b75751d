/*
 * Follows a path through symbolic links, one at a time, until it reaches a regular file or a name
 * not yet taken, and returns that place. Anything else ends in a refusal with its reason. The file
 * system is only asked, not changed.
 */
#include "editorRules/saveTarget.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// As many links in a row as a system follows before it calls them a loop.
constexpr int linkLimit = 40;

std::string kindOf(fs::file_type type)
{
    switch (type) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::fifo:
        return "a named pipe";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    default:
        return "a file of another kind";
    }
}

} // namespace

std::variant<SaveTarget, SaveRefused> saveTarget(const fs::path& file)
{
    fs::path at = file;
    // The first pass looks at `file` itself, so a chain of exactly 40 links still reaches its end
    // on the last pass.
    for (int links = 0; links <= linkLimit; ++links) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(at, error);
        // Asked before `error`, which may be set for a missing path too. A link to a missing file
        // thus gives a new file at the link's target.
        if (status.type() == fs::file_type::not_found)
            return SaveTarget{at, false};
        if (error)
            return SaveRefused{error.message()};
        if (status.type() == fs::file_type::regular)
            return SaveTarget{at, true};
        if (status.type() != fs::file_type::symlink) {
            const std::string kind = kindOf(status.type());
            if (at == file)
                return SaveRefused{"it is " + kind + ", not a regular file"};
            return SaveRefused{"it is a link to " + at.string() + ", which is " + kind + ", not a regular file"};
        }
        const fs::path named = fs::read_symlink(at, error);
        if (error)
            return SaveRefused{error.message()};
        // A relative link counts from the link's own folder, not the working directory.
        at = named.is_absolute() ? named : at.parent_path() / named;
    }
    return SaveRefused{"it is a link in a chain of more than " + std::to_string(linkLimit) + " links"};
}
