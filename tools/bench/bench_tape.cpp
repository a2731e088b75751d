// Times a "burst" of the tape reader from the request to the last reply byte, for a 256-row and
// a 1,024-row tape and for the longest tape the reader takes, with the window shown (the tape
// painted at most once a display frame). For comparison it also times the same bursts with the
// window hidden (no painting). The longest tape's burst is the longest a request can wait.
//
// Usage: bench_tape [repetitions]   (run it from the run directory so the button images load;
// without a DISPLAY it paints off screen)

#include "tape_image.h"
#include "tape_unit.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Timed {
    std::size_t bytes = 0;
    double ms = 0;
};

// One "burst" as the simulator sends it: connect, one write, read to the end of the stream.
Timed burst(quint16 port)
{
    Timed result;
    const auto start = Clock::now();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::send(fd, "burst", 5, MSG_NOSIGNAL) == 5) {
        char buffer[8192];
        ssize_t got;
        while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            result.bytes += static_cast<std::size_t>(got);
    }
    result.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ::close(fd);
    return result;
}

std::string write_tape(const QString& folder, int rows)
{
    const std::string path = QDir(folder).filePath(QStringLiteral("bench_%1.vx8").arg(rows)).toStdString();
    std::mt19937 random(static_cast<unsigned>(rows));
    std::ofstream out(path);
    for (int i = 0; i < rows; ++i) {
        const int byte = static_cast<int>(random() & 0xFF);
        for (int bit = 7; bit >= 0; --bit) {
            out << ((byte >> bit) & 1 ? 'O' : '-');
            if (bit == 3)
                out << '.';
        }
        out << '\n';
    }
    return path;
}

void report(const char* label, int rows, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-8s %6d rows: median %8.1f ms  min %8.1f ms  max %8.1f ms  (%.0f us per row, %zu runs)\n", label,
                rows, median, ms.front(), ms.back(), 1000.0 * median / rows, ms.size());
}

}  // namespace

int main(int argc, char* argv[])
{
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    QTemporaryDir folder;
    std::optional<std::string> next_tape;
    tapeunit::TapeUnit unit([&] { return next_tape; }, [] {});
    unit.window().show();
    QApplication::processEvents();
    const std::optional<quint16> port = unit.start_service(0);
    if (!port)
        return 1;
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));

    for (const bool shown : {true, false}) {
        unit.window().setVisible(shown);
        QApplication::processEvents();
        for (const int rows : {256, 1024, static_cast<int>(tapeunit::max_tape_rows)}) {
            next_tape = write_tape(folder.path(), rows);
            std::vector<double> times;
            for (int run = 0; run < repetitions; ++run) {
                // Through the panel as a user would: reset, load the tape, run.
                unit.window().PanelKey1Down(42, 159);
                unit.window().PanelKey1Down(42, 109);
                unit.window().PanelKey1Down(42, 209);
                QApplication::processEvents();
                std::future<Timed> timed = std::async(std::launch::async, [p = *port] { return burst(p); });
                while (timed.wait_for(std::chrono::microseconds(100)) != std::future_status::ready)
                    QApplication::processEvents(QEventLoop::AllEvents, 1);
                const Timed result = timed.get();
                if (result.bytes != static_cast<std::size_t>(rows)) {
                    std::fprintf(stderr, "burst replied %zu bytes for %d rows\n", result.bytes, rows);
                    return 1;
                }
                times.push_back(result.ms);
            }
            report(shown ? "shown" : "hidden", rows, times);
        }
    }
    return 0;
}
