#include "machine/namedColour.h"

#include <QHash>

#include <optional>

namespace {

// X11 numbered variants Qt does not know. Only the ones the program draws with are listed;
// the grey/gray scale is computed below.
const QHash<QString, QColor>& x11Extras()
{
    static const QHash<QString, QColor> table = {
        {QStringLiteral("darkorange1"), QColor(255, 127, 0)},
        {QStringLiteral("darkorange2"), QColor(238, 118, 0)},
        {QStringLiteral("darkorange3"), QColor(205, 102, 0)},
        {QStringLiteral("darkorange4"), QColor(139, 69, 0)},
        {QStringLiteral("orange1"), QColor(255, 165, 0)},
        {QStringLiteral("red1"), QColor(255, 0, 0)},
        {QStringLiteral("green1"), QColor(0, 255, 0)},
        {QStringLiteral("blue1"), QColor(0, 0, 255)},
        {QStringLiteral("yellow1"), QColor(255, 255, 0)},
        {QStringLiteral("navyblue"), QColor(0, 0, 128)},
    };
    return table;
}

// The percentage of an X11 grey scale name ("grey0" to "grey100", also spelt "gray"), read
// by hand: this runs while the windows are built, and no pattern matcher is needed yet there.
std::optional<int> greyPercent(const QString& key)
{
    if (!key.startsWith(QLatin1String("grey")) && !key.startsWith(QLatin1String("gray")))
        return std::nullopt;
    const qsizetype digits = key.size() - 4;
    if (digits < 1 || digits > 3)
        return std::nullopt;
    int percent = 0;
    for (qsizetype i = 4; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        percent = percent * 10 + (c - u'0');
    }
    return percent;
}

} // namespace

QColor namedColour(const QString& name)
{
    const QString key = name.trimmed().toLower().remove(QLatin1Char(' '));
    if (const std::optional<int> percent = greyPercent(key)) {
        if (*percent <= 100) {
            const int level = (*percent * 255 + 50) / 100;
            return QColor(level, level, level);
        }
        return {};
    }
    if (const auto it = x11Extras().constFind(key); it != x11Extras().cend())
        return *it;
    return QColor::fromString(key);
}
