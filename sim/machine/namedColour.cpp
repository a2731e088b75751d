#include "machine/namedColour.h"

#include <QHash>
#include <QRegularExpression>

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

} // namespace

QColor namedColour(const QString& name)
{
    const QString key = name.trimmed().toLower().remove(QLatin1Char(' '));
    static const QRegularExpression greyScale(QStringLiteral("^gr[ae]y(\\d{1,3})$"));
    if (const auto m = greyScale.match(key); m.hasMatch()) {
        const int percent = m.captured(1).toInt();
        if (percent <= 100) {
            const int level = (percent * 255 + 50) / 100;
            return QColor(level, level, level);
        }
        return {};
    }
    if (const auto it = x11Extras().constFind(key); it != x11Extras().cend())
        return *it;
    return QColor::fromString(key);
}
