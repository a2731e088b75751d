#pragma once

#include <deque>
#include <string>
#include <vector>

namespace tavika {

// One cleaned source line and the line number the user sees in the editor (from 1).
struct SourceLine {
    int line = 0;
    std::string text;
};

// A statement on its way through the passes: first its first-pass address, after
// placement its final address; `line` names the source line a failure is reported on.
struct Statement {
    long long address = 0;
    std::string text;
    int line = 0;
};

// Lines and statements are kept in deques: each pass takes them from the front as it
// hands them on, so two whole copies of a large program never live at once.
using SourceLines = std::deque<SourceLine>;
using Statements = std::deque<Statement>;

// One token of a statement. A "$" operand turned into a number is bare: it is shown
// without quotes and cannot be read as hex digits any more.
struct Token {
    std::string text;
    bool bare = false;

    bool operator==(const Token&) const = default;
};

using TokenList = std::vector<Token>;


}  // namespace tavika
