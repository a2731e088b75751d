#include "workingFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A name is taken when anything lies there, a link to nowhere included: the user's own.
bool taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Whatever lies there, a link to nowhere included, nothing can be made inside it.
bool blocked(const QString& path)
{
    return taken(path) && !QFileInfo(path).isDir();
}

QString notAFolder(const QString& path)
{
    return QStringLiteral("%1 is a file, not a folder").arg(path);
}

}  // namespace

WorkingFolder::WorkingFolder(const QString& startFolder, const QString& applicationDir, const QString& homeDir)
    : start(QDir::cleanPath(QDir(startFolder).absolutePath())),
      applicationDir(QDir::cleanPath(QDir(applicationDir).absolutePath())),
      homeDir(QDir::cleanPath(QDir(homeDir).absolutePath()))
{
}

WorkingFolder WorkingFolder::forThisProcess()
{
    return WorkingFolder(QDir::currentPath(), QCoreApplication::applicationDirPath(), QDir::homePath());
}

bool WorkingFolder::isWorkingFolder(const QString& folder)
{
    // The logo is drawn on the panel and shipped with every image set; a folder that merely
    // has some other images/ inside (a home folder often does) is not mistaken for one.
    return QFileInfo(QDir(folder).filePath(QStringLiteral("images/tavik.gif"))).isFile();
}

std::optional<QString> WorkingFolder::packageData() const
{
    const QString data = QDir::cleanPath(applicationDir + QStringLiteral("/../share/") + QLatin1String(homeFolderName));
    if (!QFileInfo(QDir(data).filePath(QStringLiteral("images"))).isDir())
        return std::nullopt;
    return data;
}

bool WorkingFolder::usesHomeFolder() const
{
    return !isWorkingFolder(start) && packageData().has_value();
}

QString WorkingFolder::folder() const
{
    return usesHomeFolder() ? QDir(homeDir).filePath(QLatin1String(homeFolderName)) : start;
}

std::optional<QString> WorkingFolder::obstacle(const QString& program) const
{
    if (!usesHomeFolder() || !blocked(folder()))
        return std::nullopt;
    return notAFolder(folder()) + QStringLiteral(": move it away or rename it, then start %1 again").arg(program);
}

QStringList WorkingFolder::prepare() const
{
    const std::optional<QString> data = packageData();
    if (!usesHomeFolder() || !data)
        return {};
    if (blocked(folder()))
        return {notAFolder(folder())};

    const QDir work(folder());
    const QDir samples(QDir(*data).filePath(QStringLiteral("programs")));
    if (!QDir().mkpath(work.filePath(QStringLiteral("programs"))))
        return {QStringLiteral("cannot create %1").arg(work.filePath(QStringLiteral("programs")))};

    QStringList problems;
    for (const QString& sample : samples.entryList(QDir::Files)) {
        const QString copy = work.filePath(QStringLiteral("programs/") + sample);
        // The simulator and the tape reader may be started together, both filling the folder:
        // a copy that fails because the other program has just made it is no problem.
        if (!taken(copy) && !QFile::copy(samples.filePath(sample), copy) && !taken(copy))
            problems << QStringLiteral("cannot copy the sample %1 to %2").arg(sample, copy);
    }

    // Links rather than copies: the package's images and sounds are large and follow updates.
    // The editor starts the assembler as ./tavika from the working folder.
    const struct {
        QString name;
        QString target;
    } links[] = {
        {QStringLiteral("images"), QDir(*data).filePath(QStringLiteral("images"))},
        {QStringLiteral("sounds"), QDir(*data).filePath(QStringLiteral("sounds"))},
        {QStringLiteral("tavika"), QDir(applicationDir).filePath(QStringLiteral("tavika"))},
    };
    for (const auto& link : links) {
        const QString path = work.filePath(link.name);
        if (taken(path) || !taken(link.target))
            continue;
        if (!QFile::link(link.target, path) && !taken(path))
            problems << QStringLiteral("cannot link %1 to %2").arg(path, link.target);
    }
    return problems;
}

QStringList WorkingFolder::enter() const
{
    QStringList problems = prepare();
    if (!QDir::setCurrent(folder()))
        problems << QStringLiteral("cannot enter %1").arg(folder());
    return problems;
}
