/*
 * Turns the choice of assembler, source and tape into a program name and an argument list.
 */
#include "editorRules/assemblerCommand.h"

#include "editorRules/sourceNames.h"

std::string assemblerName(AssemblerChoice choice)
{
    return choice == AssemblerChoice::Tavika ? "tavika" : "morsk2";
}

ChildCommand assemblerCommand(AssemblerChoice choice, std::string_view fileName, std::string_view tapetype,
                              bool windowsHost)
{
    const std::string here = windowsHost ? "" : "./";
    const std::string program = here + assemblerName(choice);
    // Only the program's name loses its "./" on Windows; this source path keeps it.
    if (choice == AssemblerChoice::Tavika)
        return {program, {"-i", "./programs/" + std::string(fileName), "-t", std::string(tapetype), "-l"}};
    // morsk2 takes the tape digit glued to its options and the source without extension.
    const std::string tapeDigit = tapetype == "0" ? "" : std::string(tapetype);
    // Thus "sum.vxs" with tape "8" becomes "-hm8" and "./programs/sum", and tape "0" leaves a bare
    // "-hm".
    return {program, {"-hm" + tapeDigit, here + "programs/" + withoutExtension(fileName)}};
}
