/*
 * Cuts the console text at its first error marker and sifts the words that follow; without the
 * marker the default verdict, not failed, comes back.
 */
#include "editor/errorRule.h"

#include <QRegularExpression>

#include <algorithm>

AssemblyVerdict readVerdict(const QString& consoleText)
{
    AssemblyVerdict verdict;
    const qsizetype at = consoleText.indexOf(QLatin1String("Error"));
    if (at < 0)
        return verdict;
    verdict.failed = true;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList pieces = consoleText.mid(at).split(blanks, Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        const bool digits = std::all_of(piece.begin(), piece.end(),
                                        [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        // In "Error at 12 x7 9:" just 12 passes: a letter or a colon rules a word out.
        if (!digits)
            continue;
        bool fits = false;
        const int line = piece.toInt(&fits);
        if (fits)
            verdict.lines.push_back(line);
    }
    return verdict;
}
