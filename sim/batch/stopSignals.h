#pragma once

#include <array>
#include <csignal>
#include <optional>

// SIGINT, SIGTERM and SIGHUP caught while one is alive, so that a run cut short (Ctrl-C, a
// time-out, a closed terminal) can still finish its lines, remove its folders and say what was
// left. The handler only writes a byte into a pipe of its own: the run watches that pipe (with
// poll) between cases and while a worker runs them, and nothing unsafe happens inside the
// handler. One at a time; the handlers in place before are put back when it goes.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Readable once a signal has come, and from then on.
    int fd() const { return readEnd; }
    // The first signal that came, if any.
    std::optional<int> caught() const;

    // Whether `fd` (a StopSignals' fd, or -1 for none) says a signal has come; does not wait.
    static bool raised(int fd);
    // Puts the three signals back to their default actions: for a forked worker, which must
    // not write into its parent's pipe.
    static void defaultsInChild();

private:
    int readEnd = -1;
    int writeEnd = -1;
    std::array<struct sigaction, 3> before{}; // SIGINT, SIGTERM, SIGHUP as they were
};
