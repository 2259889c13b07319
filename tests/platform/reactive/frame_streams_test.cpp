/*
 * Tests streams driven by a frame loop that the test steps by hand, so time passes only through
 * Step and the results do not depend on a real clock.
 */
#include "platform/reactive/frame_streams.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(FrameStreams, EveryUpdateEmitsOncePerFrameUntilTheSubscriptionEnds) {
    FrameLoop loop;
    FrameStreams streams(loop);
    int frames = 0;
    Subscription subscription = streams.EveryUpdate().Subscribe([&] { ++frames; });
    loop.Step(FrameLoop::FIXED_DELTA);
    loop.Step(FrameLoop::FIXED_DELTA);
    subscription.Dispose();
    loop.Step(FrameLoop::FIXED_DELTA);
    EXPECT_EQ(frames, 2);
}

TEST(FrameStreams, TimersEmitOncePerSubscriptionAndCancelWithIt) {
    FrameLoop loop;
    FrameStreams streams(loop);
    int bySeconds = 0;
    int byFrames = 0;
    int cancelled = 0;
    auto timer = streams.Timer(0.1);
    Subscription first = timer.Subscribe([&] { ++bySeconds; });
    Subscription second = streams.TimerFrame(3).Subscribe([&] { ++byFrames; });
    // Shares the timer with the first subscription; cancelling this one must not stop the other.
    Subscription third = timer.Subscribe([&] { ++cancelled; });
    third.Dispose();
    // Twelve steps of 0.02 s make 0.24 s, well past both timers, so a repeated emission would show
    // up in the counts. At i == 1 two frames have run, one short of the three that TimerFrame
    // waits for.
    for (int i = 0; i < 12; ++i) {
        loop.Step(0.02f);
        if (i == 1) {
            EXPECT_EQ(byFrames, 0);
        }
    }
    EXPECT_EQ(bySeconds, 1);
    EXPECT_EQ(byFrames, 1);
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
}  // namespace Platform
