/*
 * Keeps the system time as seconds since a start point on a monotonic clock and runs five timers
 * against it. Ticks move the time on, and timers are marked expired only when the earliest pending
 * expiry has passed. One timer paces the display; the other four belong to programs, which poll
 * them.
 */
#include "devices/systemClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

std::string twoDigits(long long value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

} // namespace

SystemClock::SystemClock(ClockView& view_, Monotonic monotonic_) : view(view_), monotonic(std::move(monotonic_)) {}

double SystemClock::steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::set_timer(int number, double delay)
{
    timers[number] = Timer{taviktime + delay, delay, false};
    // Moving a timer later can leave this too early; that costs one extra pass of expire_due(),
    // which works it out afresh.
    nextExpiry = std::min(nextExpiry, timers[number].expiry);
}

void SystemClock::expire_due()
{
    nextExpiry = std::numeric_limits<double>::infinity();
    for (Timer& timer : timers) {
        // The same strict comparison as in check_clock_at(): a timer expires after its moment, not
        // at it.
        if (taviktime > timer.expiry)
            timer.expired = true;
        else if (!timer.expired)
            nextExpiry = std::min(nextExpiry, timer.expiry);
    }
}

void SystemClock::init_time()
{
    starttime = monotonic();
    taviktime = monotonic() - starttime;
    show_time();
    // Must follow the reset of the time, since set_timer() counts from it.
    set_timer(tickTimer, 1.0);
}

void SystemClock::inc_time()
{
    taviktime = monotonic() - starttime;
}

SystemClock::Reading SystemClock::get_sys_time() const
{
    const double t = taviktime;
    const double hours = std::floor(t / 3600);
    const double minutes = std::floor((t - 3600 * hours) / 60);
    // Counted within the minute: 3725.5 seconds read as 1 hour, 2 minutes and 550 hundredths.
    const double hundredths = std::floor((t - 3600 * hours - 60 * minutes) * 100);
    return {static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(hundredths)};
}

void SystemClock::show_time()
{
    if (!view.showsTime())
        return;
    const auto s = static_cast<long long>(std::floor(taviktime));
    const long long hours = s / 3600;
    const long long minutes = (s - 3600 * hours) / 60;
    const long long seconds = s - 3600 * hours - 60 * minutes;
    view.showTime(twoDigits(hours), twoDigits(minutes), twoDigits(seconds));
}

void SystemClock::check_clock(bool machineRunning)
{
    // The clock is read only when check_clock_at() will use the value; otherwise the 0.0 is
    // ignored.
    check_clock_at(machineRunning, timer_running && machineRunning ? monotonic() : 0.0);
}

void SystemClock::start()
{
    init_time();
    timer_running = true;
}

void SystemClock::refresh()
{
    set_timer(tickTimer, 1.0);
    show_time();
}

std::optional<int> SystemClock::timer_status(int number)
{
    if (number < 0 || number > 3)
        return std::nullopt;
    Timer& timer = timers[number];
    if (!timer.expired)
        return 1;
    // Re-arming counts from the current time, not from the missed expiry, so late polling
    // stretches the period.
    set_timer(number, timer.delay);
    return 0;
}
