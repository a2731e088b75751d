/*
 * Builds the panel font, hinting at a typewriter face should Courier be missing.
 */
#include "machine/style.h"

#include <algorithm>

QFont courier(int points)
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    font.setFixedPitch(true);
    font.setPointSize(std::max(1, points));
    return font;
}
