/*
 * Splits and rebuilds file names around their last extension. One helper finds where the extension
 * starts, and the public functions cut, replace or check the name there.
 */
#include "editor/sourceNames.h"

namespace {

// Where the last extension starts, or -1: the last dot of the last component, unless
// everything before it in that component is dots.
qsizetype extensionStart(const QString& name)
{
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Covers a name without a dot (-1), a dot that belongs to a folder, and a component whose last
    // dot is its first character.
    if (dot <= slash + 1)
        return -1;
    for (qsizetype i = slash + 1; i < dot; ++i)
        if (name[i] != QLatin1Char('.'))
            return dot;
    return -1;
}

} // namespace

QString withExtension(const QString& name, const QString& extension)
{
    return withoutExtension(name) + extension;
}

QString withoutExtension(const QString& name)
{
    const qsizetype dot = extensionStart(name);
    return dot < 0 ? name : name.left(dot);
}

std::variant<QString, NameRefused> newSourceName(const QString& typed)
{
    if (typed.isEmpty())
        return NameRefused{QStringLiteral("File name refused: the name is empty")};
    if (typed.contains(QLatin1Char('/')) || typed.contains(QLatin1Char('\\')) || typed.contains(QLatin1String("..")))
        return NameRefused{QStringLiteral("File name %1 refused: a name may not hold /, \\ or ..").arg(typed)};
    // "prog.vxs" passes as typed, while "prog.txt" and "prog.VXS" both end as "prog.vxs", as the
    // comparison is case-sensitive.
    const qsizetype dot = extensionStart(typed);
    if (dot >= 0 && typed.mid(dot) == QLatin1String(".vxs"))
        return typed;
    return withExtension(typed, QStringLiteral(".vxs"));
}
