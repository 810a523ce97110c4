/*
 * Checks when a TTimer ticks and when it stays silent, using a live Qt event loop. Each firing
 * test hangs a counter on OnTimer and then spins the loop through Pump. Expected ticks get a 5000
 * ms ceiling and an early stop, so a slow machine passes and a fast one does not wait. Silence is
 * judged over a fixed span instead.
 */
#include "toolkit/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Runs the event loop for ms milliseconds, or until stop() holds.
template <typename Stop>
void Pump(int ms, Stop stop)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && !stop())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Pump(int ms)
{
    Pump(ms, [] { return false; });
}

class TimerIntervalTest : public ::testing::TestWithParam<int> {};

TEST_P(TimerIntervalTest, NonPositiveIntervalNeverFires)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](QObject*) { ++ticks; };
    timer.SetInterval(GetParam());
    timer.SetEnabled(true);
    Pump(150);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), GetParam());
}

// The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
// -2147483648 would have a wider type.
INSTANTIATE_TEST_SUITE_P(Intervals, TimerIntervalTest, ::testing::Values(0, -1, -2147483647 - 1),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("Zero")
                                                    : info.param == -1 ? std::string("MinusOne") : std::string("Min");
                         });

TEST(Timer, FiresRepeatedlyWithTheTimerAsSender)
{
    TTimer timer;
    int ticks = 0;
    QObject* sender = nullptr;
    timer.OnTimer = [&](QObject* s) {
        ++ticks;
        sender = s;
    };
    timer.SetInterval(5);
    // SetEnabled is not called here, so this also relies on a new timer being enabled.
    Pump(5000, [&] { return ticks >= 3; });
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(sender, &timer);
}

TEST(Timer, DisabledTimerDoesNotFireAndCanBeEnabledAgain)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](QObject*) { ++ticks; };
    timer.SetInterval(5);
    timer.SetEnabled(false);
    Pump(100);
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    Pump(5000, [&] { return ticks >= 1; });
    EXPECT_GE(ticks, 1);
}

TEST(Timer, SettingTheIntervalRestartsTheCountdown)
{
    // A 500 ms timer whose interval is set again every 25 ms never reaches its tick,
    // although twice its interval passes.
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](QObject*) { ++ticks; };
    timer.SetInterval(500);
    for (int i = 0; i < 40; ++i) {
        Pump(25);
        timer.SetInterval(500);
    }
    EXPECT_EQ(ticks, 0);
    Pump(5000, [&] { return ticks >= 1; });
    // Exactly 1 holds because Pump tests its stop condition after each round of events and returns
    // at the first tick, long before another 500 ms pass.
    EXPECT_EQ(ticks, 1);
}

TEST(Timer, StartsEnabledWithOneSecond)
{
    TTimer timer;
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
}

}  // namespace
