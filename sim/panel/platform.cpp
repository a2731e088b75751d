/*
 * Finds out which host the program runs on and chooses font steps and window places for it.
 * fromHost yields a system name and a shortened machine name, layoutFor compares these with a
 * table from the top down, and the geometry texts it returns are later turned into rectangles by
 * geometryRect. Nothing here keeps state between calls.
 */
#include "panel/platform.h"

#include <QSysInfo>

#include <array>
#include <optional>

#if defined(Q_OS_UNIX)
#include <sys/utsname.h>
#endif

Platform Platform::fromHost()
{
    Platform p;
#if defined(Q_OS_UNIX)
    utsname names{};
    // When uname fails both names stay empty, and Qt's own answers below fill them in.
    if (uname(&names) == 0) {
        p.sysname = QString::fromLocal8Bit(names.sysname);
        p.machine = QString::fromLocal8Bit(names.machine);
    }
#endif
    if (p.sysname.isEmpty())
        p.sysname = QSysInfo::kernelType() == "winnt" ? QStringLiteral("Windows") : QSysInfo::kernelType();
    if (p.machine.isEmpty())
        p.machine = QSysInfo::currentCpuArchitecture();
    // Shortened to the form the table compares: "armv7l" becomes "arm" and "x86_64" becomes "x86".
    p.machine = p.machine.left(3);
    return p;
}

namespace {

struct PlatformRow {
    const char* sysname; // nullptr: any system
    const char* machine; // nullptr: any machine
    int fs;
    int fo;
    const char* main;
    const char* editor;
    const char* oper;
};

// First matching row wins.
constexpr std::array<PlatformRow, 4> platformTable{{
    {"Darwin", nullptr, 2, 2, "545x624+706+30", "680x624+21+30", "680x180+21+474"},
    {"Linux", "arm", 0, -2, "545x624+706+30", "680x590+21+30", "680x180+21+474"},
    {"Linux", nullptr, 0, -2, "545x640+750+30", "680x606+21+30", "680x180+21+490"},
    {nullptr, nullptr, 0, -2, "545x624+706+30", "680x604+21+30", "680x180+21+474"},
}};

} // namespace

PlatformLayout layoutFor(const Platform& platform)
{
    // Linux on "x86" fails the first row by system and the second by machine, and takes the third.
    // Specific rows must therefore stand above general ones.
    for (const PlatformRow& row : platformTable) {
        if (row.sysname && platform.sysname != QLatin1String(row.sysname))
            continue;
        if (row.machine && platform.machine != QLatin1String(row.machine))
            continue;
        return PlatformLayout{row.fs, row.fo, QString::fromLatin1(row.main), QString::fromLatin1(row.editor),
                              QString::fromLatin1(row.oper), QStringLiteral("680x420+21+30")};
    }
    return {}; // unreachable: the last row matches everything
}

namespace {

// Reads a run of ASCII digits at `at`, optionally after a minus sign, and moves past it.
std::optional<int> readNumber(const QString& text, qsizetype& at, bool mayBeNegative)
{
    const bool negative = mayBeNegative && at < text.size() && text.at(at) == QLatin1Char('-');
    if (negative)
        ++at;
    const qsizetype first = at;
    long long value = 0;
    while (at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9')) {
        value = value * 10 + (text.at(at).unicode() - u'0');
        // Checked after each digit, so the value never passes 10,000,009 and the cast to int below
        // cannot overflow.
        if (value > 1'000'000)
            return std::nullopt;
        ++at;
    }
    // No digit was read, as with a lone minus sign.
    if (at == first)
        return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

} // namespace

// Read by hand rather than by a pattern: it runs while the windows are built, where nothing
// else needs a pattern matcher.
QRect geometryRect(const QString& geometry)
{
    qsizetype at = 0;
    const auto expect = [&](char c) {
        if (at >= geometry.size() || geometry.at(at) != QLatin1Char(c))
            return false;
        ++at;
        return true;
    };
    const std::optional<int> width = readNumber(geometry, at, false);
    if (!width || !expect('x'))
        return {};
    const std::optional<int> height = readNumber(geometry, at, false);
    if (!height || !expect('+'))
        return {};
    // The plus sign is needed even before a negative place: "680x180+-5+20" puts x at -5.
    const std::optional<int> x = readNumber(geometry, at, true);
    if (!x || !expect('+'))
        return {};
    const std::optional<int> y = readNumber(geometry, at, true);
    // Text left over after the last number makes the whole geometry unreadable.
    if (!y || at != geometry.size())
        return {};
    return QRect(*x, *y, *width, *height);
}
