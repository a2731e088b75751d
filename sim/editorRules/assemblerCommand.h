#pragma once

#include <string>
#include <string_view>
#include <vector>

// The assemblers the editor can start.
enum class AssemblerChoice { Tavika, Morsk2 };

std::string assemblerName(AssemblerChoice choice);

// A child process: the program and its arguments, handed over as a list (no shell).
struct ChildCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// The command that assembles `fileName` (a source in the programs folder) with the tape
// choice "0" (none) or "8"; tavika is also asked for its listing, morsk2 is started as it
// always was. Both programs are taken from the working directory; Windows finds them there
// without "./".
ChildCommand assemblerCommand(AssemblerChoice choice, std::string_view fileName, std::string_view tapetype,
                              bool windowsHost);
