#pragma once

#include <string>

namespace tavika {

// Hex with at least `width` characters, zero-filled; a negative value keeps its minus
// sign inside the width ("-005" for -5 at width 4), as the names file shows it.
std::string upper_hex(long long value, int width);
std::string lower_hex(long long value, int width);

}  // namespace tavika
