#pragma once

#include <string>

namespace tavika {

// The name with its last extension (from the last dot of the last path component)
// replaced by `extension`; a name without one simply gets it.
std::string replace_extension(const std::string& name, const std::string& extension);

struct OutputNames {
    std::string hex;    // the hex program file
    std::string names;  // the names file
    std::string tape;   // the tape image
    std::string listing; // the listing file
};

// The hex program file is `output` unchanged when given; the others take the
// base of `output`, or of `input` without one.
OutputNames output_names(const std::string& input, const std::string& output);

}  // namespace tavika
