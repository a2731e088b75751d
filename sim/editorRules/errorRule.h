#pragma once

#include <string_view>
#include <vector>

// How the editor reads an assembler's console output: the first "Error" (exact case, also
// inside a longer word) is the verdict, and every word after it made only of decimal digits
// names a failing source line. Words are parted by any white space, a no-break space too.
struct AssemblyVerdict {
    bool failed = false;
    std::vector<int> lines; // as written, in order; not checked against the source
};

// `consoleText` is UTF-8.
AssemblyVerdict readVerdict(std::string_view consoleText);
