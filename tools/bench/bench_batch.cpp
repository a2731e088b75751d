// The grading runner's speed: thirty generated programs of about a million instructions each,
// run one after another as `taviksim --batch` runs them, timed in CPU and wall seconds.
//
// Usage: bench_batch [programs] [folder to write them in]

#include "batch/batchRunner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A loop body of nineteen words from a mix of arithmetic, memory, shifts and system calls
// (none writing the loop counters REG-1 and REG-2, nor indexed),
// started at a different place for every program.
QByteArray program(int k)
{
    static const char* const mix[] = {
        "1443", "A480", "9580", "C654", "F601", "E602", "3743", "D865", "2945", "B633",
        "4B06", "1AA3", "A581", "9681", "C776", "F702", "4C53", "2CC3", "1DD4", "B0FF",
    };
    constexpr int mixSize = sizeof mix / sizeof mix[0];
    constexpr int bodyLength = 19;
    QByteArray text = "B1FA\nB2C8\nB301\n"; // 250 outer rounds of 200 inner ones
    for (int i = 0; i < bodyLength; ++i)
        text += QByteArray(mix[(k + i) % mixSize]) + '\n';
    text += "7203\n"; // djnz r2 back to the body
    text += "7101\n"; // djnz r1 back to the inner count
    text += "0000\n";
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 30;
    QTemporaryDir scratch;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : scratch.path();
    QDir().mkpath(folder);

    QStringList arguments{QStringLiteral("taviksim"), QStringLiteral("--batch"), QStringLiteral("--max-instructions"),
                          QStringLiteral("2000000")};
    for (int k = 0; k < count; ++k) {
        const QString name = QStringLiteral("p%1.vxh").arg(k, 2, 10, QLatin1Char('0'));
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(program(k));
        arguments << name;
    }

    long long instructions = 0;
    int halted = 0;
    BatchRunner runner(
        [&](const QByteArray& line) {
            const QJsonObject result = QJsonDocument::fromJson(line).object();
            instructions += result.value(QStringLiteral("instructions")).toInteger();
            halted += result.value(QStringLiteral("stop")).toString() == QLatin1String("Halt") ? 1 : 0;
        },
        [](const QByteArray& text) { std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr); },
        folder);

    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    const int status = runner.run(arguments);
    const double cpu = cpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("programs: %d (%d halted), exit status %d\n", count, halted, status);
    std::printf("instructions: %lld\n", instructions);
    std::printf("CPU: %.2f s, %.0f instructions per CPU second (%.2f us each)\n", cpu, instructions / cpu,
                1e6 * cpu / static_cast<double>(instructions));
    std::printf("wall: %.2f s\n", wall);
    std::printf("peak resident memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return status == 0 ? 0 : 1;
}
