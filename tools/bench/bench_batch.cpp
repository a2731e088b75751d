// The grading runner's speed: thirty generated programs of about a million instructions each,
// run one after another as `taviksim --batch --jobs 1` runs them, timed in CPU and wall seconds,
// beside a bare switch-dispatch loop over the same sixteen opcodes running the same programs
// (no devices, no descriptions, no breaks: the most a loop of this machine can do). The
// runner's start-up is measured apart, on the same files capped at 1,000 instructions, and
// taken off.
//
// Usage: bench_batch [programs] [folder to write them in]

#include "batch/batchRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// This process's CPU time and that of the worker processes it has waited for: the runner runs
// its files in a worker of its own.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 + seconds(children.ru_utime)
        + seconds(children.ru_stime);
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

// The bare loop: the sixteen opcodes in one switch, the system calls passed over. Returns the
// instructions executed until the halt word.
long long bareRun(const QByteArray& text)
{
    std::array<std::uint16_t, 256> memory{};
    int at = 0;
    for (const QByteArray& line : text.split('\n'))
        if (line.size() >= 4)
            memory[static_cast<std::size_t>(at++)] = static_cast<std::uint16_t>(line.left(4).toUInt(nullptr, 16));
    std::array<std::uint16_t, 16> r{};
    unsigned pc = 0;
    long long count = 0;
    for (;;) {
        const unsigned w = memory[pc];
        if (w == 0)
            return count;
        ++count;
        const unsigned op = w >> 12, n0 = (w >> 8) & 15, s = (w >> 4) & 15, t = w & 15;
        const unsigned d = n0 & 7;
        const unsigned a = n0 >= 8 ? (r[s] + r[t]) & 0xFF : (s << 4) | t;
        unsigned next = pc < 255 ? pc + 1 : 255;
        switch (op) {
        case 1: r[n0] = static_cast<std::uint16_t>(r[s] + r[t]); break;
        case 2: r[n0] = static_cast<std::uint16_t>(r[s] - r[t]); break;
        case 3: r[n0] = static_cast<std::uint16_t>(r[s] * r[t]); break;
        case 5: next = a; break;
        case 6: if (r[d] != 0 && !(r[d] & 0x8000)) next = a; break;
        case 7: if (--r[d] != 0) next = a; break;
        case 8: r[d] = static_cast<std::uint16_t>(pc + 1); next = a; break;
        case 9: r[d] = memory[a]; break;
        case 10: memory[a] = r[d]; break;
        case 11: r[d] = static_cast<std::uint16_t>(a); break;
        case 12: r[n0] = r[s] ^ r[t]; break;
        case 13: r[n0] = r[s] & r[t]; break;
        case 14: {
            const unsigned count15 = a > 15 ? 15 : a;
            r[d] = static_cast<std::uint16_t>(static_cast<std::int16_t>(r[d]) >> count15);
            break;
        }
        case 15: r[d] = static_cast<std::uint16_t>(a >= 16 ? 0 : r[d] << a); break;
        default: break; // 0 (illegal: none here) and 4 (the devices)
        }
        pc = next;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 30;
    QTemporaryDir scratch;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : scratch.path();
    QDir().mkpath(folder);

    const std::vector<std::string> options{"taviksim", "--batch", "--jobs", "1", "--max-instructions"};
    std::vector<std::string> arguments = options;
    arguments.push_back("2000000");
    std::vector<std::string> startUp = options;
    startUp.push_back("1000");
    std::vector<QByteArray> programs;
    for (int k = 0; k < count; ++k) {
        const QString name = QStringLiteral("p%1.vxh").arg(k, 2, 10, QLatin1Char('0'));
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        programs.push_back(program(k));
        file.write(programs.back());
        arguments.push_back(name.toStdString());
        startUp.push_back(name.toStdString());
    }

    // The bare loop over the same programs, best of three.
    double bare = 1e30;
    long long bareInstructions = 0;
    for (int round = 0; round < 3; ++round) {
        const double start = cpuSeconds();
        long long executed = 0;
        for (const QByteArray& text : programs)
            executed += bareRun(text);
        bare = std::min(bare, cpuSeconds() - start);
        bareInstructions = executed;
    }

    long long instructions = 0;
    int halted = 0;
    BatchRunner runner(
        [&](std::string_view line) {
            const QJsonObject result =
                QJsonDocument::fromJson(QByteArray(line.data(), static_cast<qsizetype>(line.size()))).object();
            instructions += result.value(QStringLiteral("instructions")).toInteger();
            halted += result.value(QStringLiteral("stop")).toString() == QLatin1String("Halt") ? 1 : 0;
            return true;
        },
        [](std::string_view text) { return std::fwrite(text.data(), 1, text.size(), stderr) == text.size(); },
        folder.toStdString());

    // The runner's own start-up and loading, on the same files with almost no running.
    BatchRunner quick([](std::string_view) { return true; }, [](std::string_view) { return true; },
                      folder.toStdString());
    const double quickStart = cpuSeconds();
    quick.run(startUp);
    const double startUpCpu = cpuSeconds() - quickStart;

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
    const double runnerRate = static_cast<double>(instructions) / (cpu - startUpCpu);
    const double bareRate = static_cast<double>(bareInstructions) / bare;
    std::printf("start-up and loading (capped at 1,000 each): %.3f s CPU\n", startUpCpu);
    std::printf("runner without start-up: %.1f million instructions per CPU second\n", runnerRate / 1e6);
    std::printf("bare switch loop: %lld instructions in %.3f s, %.1f million per CPU second\n", bareInstructions,
                bare, bareRate / 1e6);
    std::printf("runner / bare loop: 1/%.1f\n", bareRate / runnerRate);
    std::printf("peak resident memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return status == 0 ? 0 : 1;
}
