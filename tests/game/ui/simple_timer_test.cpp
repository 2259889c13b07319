/*
 * A polled interval timer is driven here by a clock that the fixture moves by hand. A timer learns
 * of passed time in RefreshTime, so the tests call Advance, then RefreshTime, then read the state.
 * One test gives the timer an interval, the other leaves it out and also covers Stop.
 */
#include "game/ui/simple_timer.h"

#include <gtest/gtest.h>

namespace Game::Misc {
namespace {

struct SimpleTimerTest : ::testing::Test {
    Platform::Clock clock;
    // The same step goes in as the frame delta and as the advance of real time, so both readings
    // stay in line.
    void Advance(float seconds) { clock.BeginFrame(seconds, clock.RealtimeSinceStartup() + seconds); }
};

TEST_F(SimpleTimerTest, ElapsesOnlyOnceStrictlyMoreThanTheIntervalHasPassedAndThenStaysStopped) {
    Advance(3.0f);
    SimpleTimer timer(clock, 0.5f);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_FALSE(timer.TimeElapsed());
    Advance(0.5f);
    timer.RefreshTime();
    EXPECT_FALSE(timer.TimeElapsed()) << "exactly the interval is not more than it";
    // The total is now 0.5 + 0.25 = 0.75 s, past the 0.5 s interval. These steps are exact in
    // binary, so the boundary check above needs no tolerance.
    Advance(0.25f);
    timer.RefreshTime();
    EXPECT_TRUE(timer.TimeElapsed());
    EXPECT_FALSE(timer.IsRunning());
    timer.Start();
    EXPECT_FALSE(timer.TimeElapsed()) << "a restart keeps the interval and counts from now";
    Advance(0.5f);
    timer.RefreshTime();
    EXPECT_FALSE(timer.TimeElapsed());
    timer.Start(0.25f);
    Advance(0.5f);
    timer.RefreshTime();
    EXPECT_TRUE(timer.TimeElapsed()) << "a new interval replaces the old one";
}

TEST_F(SimpleTimerTest, WithoutIntervalAnyTimeElapsesItAndStopCountsAsElapsed) {
    SimpleTimer timer(clock);
    timer.RefreshTime();
    EXPECT_FALSE(timer.TimeElapsed()) << "no time has passed yet";
    Advance(0.0625f);
    timer.RefreshTime();
    EXPECT_TRUE(timer.TimeElapsed());
    timer.Start(10.0f);
    timer.Stop();
    EXPECT_TRUE(timer.TimeElapsed());
    EXPECT_FALSE(timer.IsRunning());
    timer.RefreshTime();
    EXPECT_TRUE(timer.TimeElapsed()) << "a stopped timer is not polled";
}

}  // namespace
}  // namespace Game::Misc
