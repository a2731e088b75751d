/*
 * Works on source file names as text, without touching the disk. One rule for where an extension
 * starts serves both the replacing and the removing of extensions, and the check of a newly typed
 * name builds on it. A typed name comes back either ready to use, ending in ".vxs", or as a
 * refusal to show the user.
 */
#include "editorRules/sourceNames.h"

#include "editorRules/utf8Text.h"

#include <algorithm>

namespace {

// Where the last extension starts: the last dot of the last component, unless everything
// before it in that component is dots. Separators and dots are ASCII, so bytes will do.
std::size_t extensionStart(std::string_view name)
{
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t componentStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = name.rfind('.');
    // A dot in a folder's name does not count, as in "a.b/c", nor does one that begins the last
    // component: ".vxs" is all name.
    if (dot == std::string_view::npos || dot <= componentStart)
        return std::string_view::npos;
    const std::string_view before = name.substr(componentStart, dot - componentStart);
    if (std::all_of(before.begin(), before.end(), [](char c) { return c == '.'; }))
        return std::string_view::npos;
    return dot;
}

bool hasEdgeSpace(std::string_view text) { return beginsWithWhiteSpace(text) || endsWithWhiteSpace(text); }

} // namespace

std::string withExtension(std::string_view name, std::string_view extension)
{
    return withoutExtension(name) + std::string(extension);
}

std::string withoutExtension(std::string_view name)
{
    // With no extension the start is `npos`, and `substr` then takes the whole name.
    return std::string(name.substr(0, extensionStart(name)));
}

std::variant<std::string, NameRefused> newSourceName(std::string_view typed)
{
    // Comes first, so a name of nothing but white space is reported as empty.
    if (trimmed(typed).empty())
        return NameRefused{"File name refused: the name is empty"};
    if (typed.find_first_of("/\\") != std::string_view::npos || typed.find("..") != std::string_view::npos)
        return NameRefused{"File name " + std::string(typed) + " refused: a name may not hold /, \\ or .."};
    // The stem is checked too, since "prog .vxs" hides its space before the extension.
    if (hasEdgeSpace(typed) || hasEdgeSpace(withoutExtension(typed)))
        return NameRefused{"File name \"" + std::string(typed) + "\" refused: a name may not begin or end with a space"};
    const std::size_t dot = extensionStart(typed);
    if (dot != std::string_view::npos && typed.substr(dot) == ".vxs")
        return std::string(typed);
    // Another ending is replaced, not added to: "prog.txt" and "prog.VXS" both become "prog.vxs".
    return withExtension(typed, ".vxs");
}
