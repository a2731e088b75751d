#include "panel/platform.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <array>

#if defined(Q_OS_UNIX)
#include <sys/utsname.h>
#endif

Platform Platform::fromHost()
{
    Platform p;
#if defined(Q_OS_UNIX)
    utsname names{};
    if (uname(&names) == 0) {
        p.sysname = QString::fromLocal8Bit(names.sysname);
        p.machine = QString::fromLocal8Bit(names.machine);
    }
#endif
    if (p.sysname.isEmpty())
        p.sysname = QSysInfo::kernelType() == "winnt" ? QStringLiteral("Windows") : QSysInfo::kernelType();
    if (p.machine.isEmpty())
        p.machine = QSysInfo::currentCpuArchitecture();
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

QRect geometryRect(const QString& geometry)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)$"));
    const QRegularExpressionMatch m = pattern.match(geometry);
    if (!m.hasMatch())
        return {};
    return QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}
