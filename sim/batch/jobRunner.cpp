#include "batch/jobRunner.h"

#include "batch/stopSignals.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

using Result = JobRunner::Result;

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Results come in any order and go out in the order of their numbers, each as soon as every
// earlier one is out.
class InOrder {
public:
    InOrder(std::size_t count, const JobRunner::Deliver& deliver) : waiting(count), deliver(deliver) {}

    bool put(std::size_t index, Result result)
    {
        waiting[index] = std::move(result);
        while (next < waiting.size() && waiting[next]) {
            if (!deliver(next, *waiting[next]))
                return stopped = true, false;
            waiting[next].reset();
            ++next;
        }
        return true;
    }
    bool has(std::size_t index) const { return index < next || waiting[index]; }
    bool ok() const { return !stopped; }

private:
    std::vector<std::optional<Result>> waiting;
    std::size_t next = 0;
    bool stopped = false;
    const JobRunner::Deliver& deliver;
};

// The worker process: every job of `indices` on `threads` threads, each announced before it
// starts and sent back when it is done.
[[noreturn]] void work(int fd, const std::vector<std::size_t>& indices, int threads, const JobRunner::Job& job,
                       const JobRunner::Crashed& crashed)
{
    std::mutex pipe;
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t k = next++; k < indices.size(); k = next++) {
            const std::size_t i = indices[k];
            {
                const std::scoped_lock lock(pipe);
                writeAll(fd, "S " + std::to_string(i) + "\n");
            }
            Result result;
            try {
                result = job(i);
            } catch (const std::exception& error) {
                result = crashed(i, std::string("stopped by an error: ") + error.what());
            }
            const std::string message = "R " + std::to_string(i) + ' ' + std::to_string(result.status) + ' '
                + std::to_string(result.line.size()) + ' ' + std::to_string(result.row.size()) + '\n' + result.line
                + result.row;
            const std::scoped_lock lock(pipe);
            writeAll(fd, message);
        }
    };
    std::vector<std::thread> pool;
    const std::size_t count = std::min(indices.size(), static_cast<std::size_t>(std::max(1, threads)));
    for (std::size_t t = 1; t < count; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool)
        thread.join();
    ::close(fd);
    ::_exit(0);
}

std::string howItEnded(int status)
{
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status))
        return "ended with status " + std::to_string(WEXITSTATUS(status));
    return "ended";
}

// One worker process, from its start to its end: what it started and what it finished.
struct Round {
    std::set<std::size_t> started;
    std::set<std::size_t> finished;
    bool clean = false; // ended normally, with status 0
    std::string why;
};

std::optional<Round> runRound(const std::vector<std::size_t>& indices, int threads, const JobRunner::Job& job,
                              const JobRunner::Crashed& crashed, InOrder& results, int stopFd)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    // Output waiting in this process's buffers must not be written a second time by a worker
    // that flushes what it inherited.
    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(ends[0]);
        // The worker ends with the process that started it, however that one ended: a case
        // may run for hours, and nobody would read its result.
#ifdef __linux__
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        // A Ctrl-C reaches the worker too; it simply ends, and its parent, which caught the same
        // signal, does the rest.
        StopSignals::defaultsInChild();
        // The parent may have gone before the line above took effect.
        if (::getppid() != parent)
            ::_exit(1);
        work(ends[1], indices, threads, job, crashed);
    }
    ::close(ends[1]);

    Round round;
    std::string buffer;
    char chunk[65536];
    bool reading = true;
    bool stopped = false;
    while (reading && results.ok()) {
        std::array<pollfd, 2> watch{pollfd{ends[0], POLLIN, 0}, pollfd{stopFd, POLLIN, 0}};
        if (::poll(watch.data(), stopFd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (stopFd >= 0 && (watch[1].revents & POLLIN)) {
            stopped = true;
            break;
        }
        const ssize_t got = ::read(ends[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        buffer.append(chunk, static_cast<std::size_t>(got));
        // Take every whole message the buffer holds.
        std::size_t at = 0;
        for (;;) {
            const std::size_t end = buffer.find('\n', at);
            if (end == std::string::npos)
                break;
            const std::string head = buffer.substr(at, end - at);
            if (head.starts_with("S ")) {
                round.started.insert(std::stoul(head.substr(2)));
                at = end + 1;
                continue;
            }
            std::size_t index = 0, lineSize = 0, rowSize = 0;
            int status = 0;
            if (std::sscanf(head.c_str(), "R %zu %d %zu %zu", &index, &status, &lineSize, &rowSize) != 4) {
                reading = false;
                break;
            }
            if (buffer.size() < end + 1 + lineSize + rowSize)
                break;
            Result result{buffer.substr(end + 1, lineSize), status, buffer.substr(end + 1 + lineSize, rowSize)};
            at = end + 1 + lineSize + rowSize;
            round.finished.insert(index);
            if (!results.put(index, std::move(result)))
                break;
        }
        buffer.erase(0, at);
    }
    ::close(ends[0]);
    if (!results.ok() || stopped)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    round.clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    round.why = howItEnded(status);
    return round;
}

} // namespace

JobRunner::JobRunner(int threads_, int stopFd_) : threads(threads_), stopFd(stopFd_) {}

bool JobRunner::run(std::size_t count, const Job& job, const Crashed& crashed, const Deliver& deliver) const
{
    InOrder results(count, deliver);
    std::vector<std::size_t> todo(count);
    for (std::size_t i = 0; i < count; ++i)
        todo[i] = i;

    const auto stop = [this] { return StopSignals::raised(stopFd); };
    while (!todo.empty() && results.ok()) {
        const std::optional<Round> round = runRound(todo, threads, job, crashed, results, stopFd);
        if (!round) {
            // No process to spare: the jobs run here, one after another, unguarded, and a stop
            // is seen between them.
            for (const std::size_t i : todo)
                if (stop() || !results.put(i, job(i)))
                    return false;
            return true;
        }
        // Checked before a worker's death is taken for a crash: a signal to the whole process
        // group ends the worker too, and its cases did nothing wrong.
        if (!results.ok() || stop())
            return false;
        std::vector<std::size_t> suspects;
        std::vector<std::size_t> rest;
        for (const std::size_t i : todo) {
            if (results.has(i))
                continue;
            (round->started.contains(i) ? suspects : rest).push_back(i);
        }
        // A worker that died before it could start anything: its first job is the suspect, so
        // that every round makes progress.
        if (suspects.empty() && !rest.empty() && !round->clean) {
            suspects.push_back(rest.front());
            rest.erase(rest.begin());
        }
        // Each job that was under way runs again on its own, to find the one that kills.
        for (const std::size_t i : suspects) {
            const std::optional<Round> alone = runRound({i}, 1, job, crashed, results, stopFd);
            if (!results.ok() || stop())
                return false;
            if (!results.has(i) && !results.put(i, crashed(i, alone ? alone->why : round->why)))
                return false;
        }
        todo = std::move(rest);
    }
    return results.ok();
}
