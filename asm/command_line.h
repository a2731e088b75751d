#pragma once

#include <iosfwd>

namespace tavika {

// The whole program: banner, options, and one assembler run. Returns the exit status:
// 0 once encoding has run, 2 for a command-line error, 1 for a stop before encoding.
int run_tavika(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tavika
