#pragma once

#include <string>
#include <string_view>
#include <variant>

// File names as the editor uses them (UTF-8): every source lives in the programs folder.

// `name` with its last extension (from the last dot of the last component, leading dots not
// counting) replaced by `extension` (".vxh", ".vxm"); a name without one gains it.
std::string withExtension(std::string_view name, std::string_view extension);

// The name without its last extension.
std::string withoutExtension(std::string_view name);

struct NameRefused {
    std::string reason; // a console line
};

// A name typed for a new source: its extension made ".vxs", or refused when it would reach
// outside the programs folder (a folder separator or ".."), is empty or blank, or begins or
// ends with white space (before or after its extension), which would give a file whose name
// looks like another's.
std::variant<std::string, NameRefused> newSourceName(std::string_view typed);
