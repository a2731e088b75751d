/*
 * Checks the system timer, its delay timers and its display by moving a host time by hand and
 * calling the clock's tick. A run tick starts the timer if it is stopped, and otherwise brings
 * `taviktime` up to the host time passed since the start. Delay timers expire against the system
 * timer, not host time, so a restart changes how long they take. Their expiry is noticed on a
 * tick, while reading the status of an expired one arms it again.
 */
#include "recordingViews.h"

#include <gtest/gtest.h>

namespace {

// A clock whose host time starts at 0, so that the system timer reads exactly what the test
// moved it to.
class Clock : public ::testing::Test {
protected:
    ManualClock host{0.0};
    RecordingClockView view;
    SystemClock clock{view, host.source()};

    // A RUN tick at host time t.
    void tickAt(double t)
    {
        host.now = t;
        clock.check_clock(true);
    }
    // Runs ticks 16 ms apart from the host time now up to `until`.
    void runUntil(double until)
    {
        // Ticks stop at the last 16 ms step that does not pass `until`, so host time can end short
        // of it: from 0, runUntil(1.0) ends at 0.992.
        while (host.now + 0.016 <= until)
            tickAt(host.now + 0.016);
    }
};

TEST_F(Clock, DisplayIsBlankUntilTheFirstRestart)
{
    EXPECT_TRUE(view.shown.empty());
    EXPECT_FALSE(clock.timer_running);
    tickAt(5.0);
    EXPECT_EQ(view.last(), (RecordingClockView::Texts{"00", "00", "00"}));
    EXPECT_TRUE(clock.timer_running);
    EXPECT_EQ(clock.starttime, 5.0);
}

// `hundredths` counts from the start of the minute, so 3725.5 s is 1 h, 2 min and 550; the display
// drops the fraction and shows 05. Hours do not wrap, as the case of 100 hours shows.
struct ReadingCase {
    const char* name;
    double seconds;
    int hours, minutes, hundredths;
    RecordingClockView::Texts display;
};

class Readings : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(Readings, SystemTimerReadAndShown)
{
    RecordingClockView view;
    ManualClock host{0.0};
    SystemClock clock(view, host.source());
    clock.init_time();
    host.now = GetParam().seconds;
    clock.inc_time();
    const SystemClock::Reading reading = clock.get_sys_time();
    EXPECT_EQ(reading.hours, GetParam().hours);
    EXPECT_EQ(reading.minutes, GetParam().minutes);
    EXPECT_EQ(reading.hundredths, GetParam().hundredths);
    clock.show_time();
    EXPECT_EQ(view.last(), GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, Readings,
    ::testing::Values(ReadingCase{"oneHourTwoMinutesFiveAndAHalf", 3725.5, 1, 2, 550, {"01", "02", "05"}},
                      ReadingCase{"justBeforeAMinute", 59.999, 0, 0, 5999, {"00", "00", "59"}},
                      ReadingCase{"aMinute", 60.0, 0, 1, 0, {"00", "01", "00"}},
                      ReadingCase{"start", 0.0, 0, 0, 0, {"00", "00", "00"}},
                      ReadingCase{"aHundredHours", 360000.0 + 61.25, 100, 1, 125, {"100", "01", "01"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clock, ATimerWhoseExpiryEqualsTheTimerHasNotExpired)
{
    tickAt(0.0); // starts the system timer at host time 0
    clock.set_timer(0, 2.0);
    tickAt(2.0);
    EXPECT_FALSE(clock.timers[0].expired);
    tickAt(2.016);
    EXPECT_TRUE(clock.timers[0].expired);
}

TEST_F(Clock, ANeverSetTimerReadsExpiredAndIsReArmedWithNoDelay)
{
    tickAt(0.0);
    tickAt(1.5);
    EXPECT_EQ(clock.timer_status(2), 0);
    EXPECT_FALSE(clock.timers[2].expired);
    // The status read armed the timer again at the current 1.5 plus a delay of 0, so the tick at
    // 1.516 is already past it.
    EXPECT_EQ(clock.timers[2].expiry, 1.5);
    EXPECT_EQ(clock.timer_status(2), 1); // no tick yet: still counting
    tickAt(1.516);
    EXPECT_EQ(clock.timer_status(2), 0);
}

TEST_F(Clock, StatusReadOfAnExpiredTimerReArmsItWithItsOwnDelay)
{
    tickAt(0.0);
    clock.set_timer(1, 0.25);
    runUntil(0.3);
    EXPECT_EQ(clock.timer_status(1), 0);
    // The new expiry counts from the moment of the read, not from the old expiry: about 0.288 +
    // 0.25 = 0.538.
    EXPECT_NEAR(clock.timers[1].expiry, clock.taviktime + 0.25, 1e-9);
    EXPECT_EQ(clock.timers[1].delay, 0.25);
    EXPECT_EQ(clock.timer_status(1), 1);
    EXPECT_EQ(clock.timer_status(4), std::nullopt);
}

TEST_F(Clock, DisplayRefreshesOnTheFirstTickMoreThanASecondAfterTheLast)
{
    tickAt(0.0);
    const std::size_t shownAtStart = view.shown.size();
    runUntil(1.0);
    EXPECT_EQ(view.shown.size(), shownAtStart);
    runUntil(1.02);
    EXPECT_EQ(view.shown.size(), shownAtStart + 1);
    EXPECT_EQ(view.last(), (RecordingClockView::Texts{"00", "00", "01"}));
    // Refreshes fall 63 ticks, or 1.008 s, apart, so the ninth comes at 9.072 and a tenth would
    // need 10.08.
    runUntil(10.0);
    EXPECT_EQ(view.last(), (RecordingClockView::Texts{"00", "00", "09"}));
}

TEST_F(Clock, TenSecondsStoppedOnABreakAreCountedInOnTheNextRunTick)
{
    tickAt(0.0);
    runUntil(3.0);
    // Stopped: no ticks while ten seconds pass.
    host.now += 10.0;
    EXPECT_LT(clock.taviktime, 3.0);
    tickAt(host.now + 0.016);
    // Host time is now 2.992 + 10 + 0.016 = 13.008: the timer follows host time rather than adding
    // up ticks.
    EXPECT_NEAR(clock.taviktime, 13.0, 0.05);
    EXPECT_EQ(view.last(), (RecordingClockView::Texts{"00", "00", "13"}));
}

TEST_F(Clock, ATickWithoutARunDoesNotBringTheTimerUpToDate)
{
    tickAt(0.0);
    host.now = 4.0;
    clock.check_clock(false);
    EXPECT_EQ(clock.taviktime, 0.0);
}

TEST_F(Clock, AfterAHaltTheNextRunStartsAgainFromZero)
{
    tickAt(0.0);
    runUntil(7.5);
    clock.timer_running = false; // what a halt does
    // With the timer marked as stopped, this tick restarts it at host time 20 instead of counting
    // on from about 7.5.
    tickAt(20.0);
    EXPECT_EQ(view.last(), (RecordingClockView::Texts{"00", "00", "00"}));
    EXPECT_EQ(clock.taviktime, 0.0);
    EXPECT_TRUE(clock.timer_running);
}

TEST_F(Clock, RestartDuringARunKeepsTheDelayTimersOldExpiry)
{
    tickAt(0.0);
    runUntil(5.0);
    clock.set_timer(0, 3.0); // expires past 8 s on the system timer
    const double expiry = clock.timers[0].expiry;
    // The restart sets the system timer to 0 but leaves the expiry near 8, so the delay timer now
    // needs about 8 s more instead of 3.
    clock.init_time();
    EXPECT_EQ(view.last(), (RecordingClockView::Texts{"00", "00", "00"}));
    EXPECT_EQ(clock.timers[0].expiry, expiry);
    runUntil(host.now + 7.9);
    EXPECT_FALSE(clock.timers[0].expired);
    runUntil(host.now + 0.2);
    EXPECT_TRUE(clock.timers[0].expired);
    // The display went on refreshing from zero about once a second.
    EXPECT_EQ(view.last(), (RecordingClockView::Texts{"00", "00", "08"}));
}

} // namespace
