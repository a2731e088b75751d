#pragma once

#include "file_names.h"

#include <optional>
#include <string>

namespace tavika {

// A run must never write over its own source, nor write two outputs into one file: the
// report of the first such clash, or nothing when every file of the run is a file of its own.
std::optional<std::string> output_clash(const std::string& input, const OutputNames& outputs, bool tape);
// The same with the listing file among the outputs when `listing` is set.
std::optional<std::string> output_clash(const std::string& input, const OutputNames& outputs, bool tape,
                                        bool listing);

}  // namespace tavika
