// Wall time and peak memory of LOAD PRG on huge program files: ten million word lines (50 MB),
// one line of 100 MB, and 100 MB of comment lines (read to the end, since comments store
// nothing). Each file is written to a scratch folder first; its writing is not timed.
//
// Usage: bench_loader

#include "core/machine.h"
#include "quietHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool writeFile(const QString& path, const std::function<void(QFile&)>& fill)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    fill(file);
    return file.error() == QFileDevice::NoError;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("programs"));
    const auto at = [&dir](const char* name) { return QDir(dir.path()).filePath(QString::fromLatin1(name)); };

    const struct {
        const char* name;
        const char* file;
        std::function<void(QFile&)> fill;
    } cases[] = {
        {"10,000,000 word lines", "programs/many.vxh",
         [](QFile& f) {
             const QByteArray block = QByteArray("B105\n").repeated(100000);
             for (int i = 0; i < 100; ++i)
                 f.write(block);
         }},
        {"one 100 MB line", "programs/long.vxh",
         [](QFile& f) {
             f.write("ABCD");
             const QByteArray block(1 << 20, 'x');
             for (int i = 0; i < 100; ++i)
                 f.write(block);
             f.write("\n");
         }},
        {"100 MB of comment lines", "programs/comments.vxh",
         [](QFile& f) {
             const QByteArray block = QByteArray("; nothing to see here\n").repeated(50000);
             for (int i = 0; i < 95; ++i)
                 f.write(block);
         }},
    };

    QuietHost host;
    Machine machine(host, dir.path().toStdString());

    std::printf("%-26s %10s %14s  %s\n", "file", "load (ms)", "peak (KiB)", "message line");
    for (const auto& c : cases) {
        if (!writeFile(at(c.file), c.fill)) {
            std::fprintf(stderr, "cannot write %s\n", c.file);
            return 1;
        }
        QElapsedTimer clock;
        clock.start();
        machine.load_program(c.file);
        const qint64 ms = clock.elapsed();
        std::printf("%-26s %10lld %14ld  %s\n", c.name, static_cast<long long>(ms), peakKiB(),
                    machine.message().c_str());
        QFile::remove(at(c.file));
    }
    return 0;
}
