#pragma once

#include <string>
#include <string_view>
#include <vector>

// The label map's entries that a names file gives, in file order: on each line, the text
// before its first space (the name with its "." or "#"), without white space around it.
// Lines that give nothing are passed over; names in use are not checked here.
std::vector<std::string> namesFileEntries(std::string_view namesText);
