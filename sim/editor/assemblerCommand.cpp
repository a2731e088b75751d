/*
 * Turns the editor's choices into a program and argument list without running anything; the
 * relative paths hold only if the child starts in the working directory.
 */
#include "editor/assemblerCommand.h"

#include "editor/sourceNames.h"

QString assemblerName(AssemblerChoice choice)
{
    return choice == AssemblerChoice::Tavika ? QStringLiteral("tavika") : QStringLiteral("morsk2");
}

ChildCommand assemblerCommand(AssemblerChoice choice, const QString& fileName, const QString& tapetype,
                              bool windowsHost)
{
    const QString here = windowsHost ? QString() : QStringLiteral("./");
    const QString program = here + assemblerName(choice);
    // The source path keeps its "./" here even on Windows, where only the program name drops it.
    if (choice == AssemblerChoice::Tavika)
        return {program,
                {QStringLiteral("-i"), QStringLiteral("./programs/") + fileName, QStringLiteral("-t"), tapetype}};
    // morsk2 takes the tape digit glued to its options and the source without extension.
    const QString tapeDigit = tapetype == QLatin1String("0") ? QString() : tapetype;
    // Off Windows, demo.vxs with tape "8" gives -hm8 and ./programs/demo; tape "0" leaves a bare
    // -hm.
    return {program, {QStringLiteral("-hm") + tapeDigit, here + QStringLiteral("programs/") + withoutExtension(fileName)}};
}
