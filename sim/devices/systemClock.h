#pragma once

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>

// Where the system timer is shown: hours, minutes and seconds as two-digit texts.
class ClockView {
public:
    virtual ~ClockView() = default;
    virtual void showTime(const std::string& hours, const std::string& minutes, const std::string& seconds) = 0;
    // False for a view that shows nothing, which spares writing the texts out.
    virtual bool showsTime() const { return true; }
};

// The system timer and the delay timers. Time moves only with the run loop: the timer is
// brought up to date, and timers expire, on RUN ticks and nowhere else.
class SystemClock {
public:
    // Seconds on a monotonic clock; tests put in one they move by hand.
    using Monotonic = std::function<double()>;

    static constexpr int tickTimer = 4; // refreshes the display about once a second

    struct Timer {
        double expiry = 0.0; // on the system timer, in seconds
        double delay = 0.0;  // kept for re-arming
        bool expired = true;
    };

    struct Reading {
        int hours;
        int minutes;
        int hundredths; // within the current minute, 0-5999
    };

    explicit SystemClock(ClockView& view, Monotonic monotonic = steadySeconds);

    static double steadySeconds();

    void set_timer(int number, double delay);
    void init_time();
    void inc_time();
    Reading get_sys_time() const;
    void show_time();
    // The once-per-RUN-tick step; `machineRunning` says whether a run is on.
    void check_clock(bool machineRunning);
    // The same step for a caller that has read the monotonic clock itself (`now`): a runner
    // that keeps its own time calls it on every tick, where a tick with nothing due must cost
    // next to nothing.
    // Whether check_clock_at(true, now) would only keep the time: the timer started, nothing
    // expired and the display not due.
    bool idleAt(double now) const
    {
        return timer_running && !timers[tickTimer].expired && !(now - starttime > nextExpiry);
    }
    // About when (a `now` of check_clock_at) the next timer expires or the display is due:
    // a guess to start from, not the exact test, which is idleAt's.
    double dueAbout() const { return starttime + nextExpiry; }
    void check_clock_at(bool machineRunning, double now)
    {
        if (!timer_running) {
            start();
            return;
        }
        if (machineRunning)
            taviktime = now - starttime;
        if (taviktime > nextExpiry)
            expire_due();
        if (timers[tickTimer].expired)
            refresh();
    }
    // The status read of a delay timer: an expired timer is re-armed with its own delay and
    // reads 0; one still counting reads 1. Nothing for a number above 3.
    std::optional<int> timer_status(int number);

    double starttime = 0.0;
    double taviktime = 0.0;
    bool timer_running = false;
    std::array<Timer, 5> timers{};

private:
    // Marks the timers whose time has come; only called once the earliest one is due.
    void expire_due();
    // The first step of a run: the timer starts from the time now.
    void start();
    // About once a second: the display is brought up to date and its timer re-armed from this
    // tick, so it refreshes on the first tick more than a second after the last refresh.
    void refresh();

    ClockView& view;
    Monotonic monotonic;
    // The earliest expiry of a timer still counting: a tick before it has nothing to expire,
    // which keeps the once-a-tick step cheap for a long run.
    double nextExpiry = std::numeric_limits<double>::infinity();
};
