#include "batch/stopSignals.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> stopping{SIGINT, SIGTERM, SIGHUP};

// A signal handler can reach nothing but globals; these two are the handler's whole state,
// set while a StopSignals is alive and lock-free so the handler may touch them.
std::atomic<int> pipeEnd{-1};
std::atomic<int> firstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onStop(int signal)
{
    const int saved = errno;
    int expected = 0;
    firstSignal.compare_exchange_strong(expected, signal);
    const int fd = pipeEnd.load();
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

StopSignals::StopSignals()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd = ends[1];
    firstSignal = 0;
    pipeEnd = writeEnd;
    struct sigaction action = {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    // Restarted: a result being written when the signal comes is written whole.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < stopping.size(); ++i)
        ::sigaction(stopping[i], &action, &before[i]);
}

StopSignals::~StopSignals()
{
    if (readEnd < 0)
        return;
    for (std::size_t i = 0; i < stopping.size(); ++i)
        ::sigaction(stopping[i], &before[i], nullptr);
    pipeEnd = -1;
    ::close(readEnd);
    ::close(writeEnd);
}

std::optional<int> StopSignals::caught() const
{
    const int signal = firstSignal.load();
    if (signal == 0)
        return std::nullopt;
    return signal;
}

bool StopSignals::raised(int fd)
{
    if (fd < 0)
        return false;
    pollfd watch{fd, POLLIN, 0};
    return ::poll(&watch, 1, 0) > 0 && (watch.revents & POLLIN);
}

void StopSignals::defaultsInChild()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : stopping)
        ::sigaction(signal, &action, nullptr);
}
