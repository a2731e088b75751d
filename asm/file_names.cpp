/*
 * Derives the output names purely as text, from the input name or the given output name.
 */
#include "file_names.h"

namespace tavika {

std::string replace_extension(const std::string& name, const std::string& extension)
{
#ifdef _WIN32
    const auto component = name.find_last_of("/\\");
#else
    const auto component = name.find_last_of('/');
#endif
    const auto dot = name.find_last_of('.');
    // A dot before the last separator belongs to a directory: in "a.b/prog" the dot is at 1 and
    // the separator at 3, so ".vxh" is appended.
    if (dot == std::string::npos || (component != std::string::npos && dot < component))
        return name + extension;
    return name.substr(0, dot) + extension;
}

OutputNames output_names(const std::string& input, const std::string& output)
{
    const std::string& base = output.empty() ? input : output;
    return {output.empty() ? replace_extension(input, ".vxh") : output, replace_extension(base, ".vxm"),
            replace_extension(base, ".vx8"), replace_extension(base, ".vxl")};
}

}  // namespace tavika
