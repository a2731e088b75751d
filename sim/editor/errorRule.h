#pragma once

#include <QString>

#include <vector>

// How the editor reads an assembler's console output: the first "Error" (exact case, also
// inside a longer word) is the verdict, and every word after it made only of decimal digits
// names a failing source line.
struct AssemblyVerdict {
    bool failed = false;
    std::vector<int> lines; // as written, in order; not checked against the source
};

AssemblyVerdict readVerdict(const QString& consoleText);
