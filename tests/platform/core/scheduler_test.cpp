/*
 * Drives coroutines and timers with a hand-made clock and checks when each resumes, fires or is
 * dropped. Starting a task in the scope runs it up to its first wait, and each later frame
 * advances the clock and then lets the scheduler resume what is due. Tasks and timers write to a
 * shared trace or to local flags, which show the order and the frame of each event. The scope owns
 * the running tasks, and its count falls to zero once they finish, fail or are ended.
 */
#include "platform/core/scheduler.h"
#include "platform/core/awaiters.h"
#include "platform/core/completion_source.h"
#include "platform/core/task_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Steps frames the way the frame loop does, with a fixed delta.
struct SchedulerFixture : ::testing::Test {
    // The scheduler uses the clock and the scope uses the scheduler, so this order builds them
    // correctly and destroys the scope, with any suspended tasks, first.
    Clock clock;
    Scheduler scheduler{clock};
    TaskScope scope{scheduler};
    std::vector<std::string> trace;

    // The clock advances first, so everything in the frame sees the new time. Real time grows by
    // the unscaled delta, which lets tests stop game time while realtime timers keep counting.
    void Frame(float delta = 1.0f / 60.0f) {
        clock.BeginFrame(delta, clock.RealtimeSinceStartup() + delta);
        trace.push_back("frame " + std::to_string(clock.FrameCount()));
        scheduler.RunFrameWaits();
        scheduler.RunTimers();
        scheduler.RunEndOfFrameWaits();
    }
};

TEST_F(SchedulerFixture, TaskRunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
    Frame();
    auto task = [](std::vector<std::string>& trace) -> Task {
        trace.push_back("start");
        co_await NextFrame();
        trace.push_back("after next frame");
        co_await NextFrame();
        trace.push_back("done");
    };
    scope.Start(task(trace));
    EXPECT_EQ(scope.Count(), 1u);
    Frame();
    Frame();
    // "start" comes before frame 2 because the start itself runs the task; each wait then takes
    // exactly one frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"frame 1", "start", "frame 2", "after next frame", "frame 3",
                                               "done"}));
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(SchedulerFixture, WaitSecondsCountsGameTimeFromTheNextFrame) {
    int resumedAtFrame = 0;
    auto task = [](Clock& clock, int& resumedAt) -> Task {
        co_await WaitSeconds(0.5);
        resumedAt = static_cast<int>(clock.FrameCount());
    };
    Frame(0.1f);
    scope.Start(task(clock, resumedAtFrame));
    for (int i = 0; i < 10; ++i) {
        Frame(0.1f);
    }
    EXPECT_EQ(resumedAtFrame, 6);  // frames 2..6 add 0.5 s
}

TEST_F(SchedulerFixture, WaitSecondsFollowsTheTimeScale) {
    clock.SetTimeScale(0.5f);
    bool resumed = false;
    auto task = [](bool& flag) -> Task {
        co_await WaitSeconds(1.0);
        flag = true;
    };
    scope.Start(task(resumed));
    // At half speed each frame adds 0.25 s of game time: 0.75 s after three frames and 1.0 s after
    // the fourth.
    for (int i = 0; i < 3; ++i) {
        Frame(0.5f);
    }
    EXPECT_FALSE(resumed);
    Frame(0.5f);
    EXPECT_TRUE(resumed);
}

TEST_F(SchedulerFixture, WaitUntilPollsOncePerFrameAndSkipsWhenAlreadyTrue) {
    int polls = 0;
    bool open = false;
    auto task = [](int& pollCount, bool& isOpen, std::vector<std::string>& trace) -> Task {
        co_await WaitUntil([&] { return true; });
        trace.push_back("no wait");
        co_await WaitUntil([&] {
            ++pollCount;
            return isOpen;
        });
        trace.push_back("opened");
    };
    scope.Start(task(polls, open, trace));
    EXPECT_EQ(trace.back(), "no wait");
    // The condition is also tested when the wait begins, so only the polls made by the two frames
    // are counted.
    int pollsAtStart = polls;
    Frame();
    Frame();
    EXPECT_EQ(polls - pollsAtStart, 2);
    open = true;
    Frame();
    EXPECT_EQ(trace.back(), "opened");
}

TEST_F(SchedulerFixture, EndOfFrameResumesAfterTheFramesOtherWork) {
    auto task = [](std::vector<std::string>& trace) -> Task {
        co_await EndOfFrame();
        trace.push_back("end of frame");
        // Awaited while end-of-frame waits are being resumed; it must hold until the next frame
        // and not be picked up in the same pass.
        co_await EndOfFrame();
        trace.push_back("end of next frame");
    };
    scope.Start(task(trace));
    auto timer = scheduler.After(0.0, [&] { trace.push_back("timer"); });
    Frame();
    Frame();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"frame 1", "timer", "end of frame", "frame 2", "end of next frame"}));
}

TEST_F(SchedulerFixture, EndingTheScopeDestroysSuspendedTasksWithoutResumingThem) {
    // Lives in the parent's coroutine frame, so its destructor shows that the frame was destroyed
    // and its locals cleaned up.
    struct Guard {
        bool* destroyed;
        ~Guard() { *destroyed = true; }
    };
    bool destroyed = false;
    bool resumed = false;
    auto child = [](bool& flag) -> Task {
        co_await WaitSeconds(10.0);
        flag = true;
    };
    auto parent = [&child](bool& destroyedFlag, bool& resumedFlag) -> Task {
        Guard guard{&destroyedFlag};
        co_await child(resumedFlag);
        resumedFlag = true;
    };
    scope.Start(parent(destroyed, resumed));
    Frame();
    scope.End();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scope.Count(), 0u);
    // 700 frames of 1/60 s are about 11.7 s, past the child's 10 s wait, so a task left behind
    // would have resumed by now.
    for (int i = 0; i < 700; ++i) {
        Frame();
    }
    EXPECT_FALSE(resumed);
}

TEST_F(SchedulerFixture, ATaskThatEndsItsOwnScopeIsDestroyedAtItsNextWait) {
    bool afterWait = false;
    auto task = [](TaskScope& owner, bool& flag) -> Task {
        // The task is still executing here, so its coroutine frame cannot be destroyed yet; that
        // has to wait until it suspends.
        owner.End();
        co_await NextFrame();
        flag = true;
    };
    scope.Start(task(scope, afterWait));
    // The scope stops counting the task at once, and the flag after the wait must stay unset.
    EXPECT_EQ(scope.Count(), 0u);
    Frame();
    Frame();
    EXPECT_FALSE(afterWait);
}

TEST_F(SchedulerFixture, ChildTaskFailurePropagatesToTheParentAndThenToTheResumer) {
    auto child = []() -> Task {
        co_await NextFrame();
        throw std::runtime_error("child failed");
    };
    bool caught = false;
    auto parent = [&child](bool& flag) -> Task {
        try {
            co_await child();
        } catch (const std::runtime_error&) {
            flag = true;
        }
        // A second wait puts the parent's own failure in a later frame, apart from the child's,
        // which it has caught.
        co_await NextFrame();
        throw std::logic_error("parent failed");
    };
    scope.Start(parent(caught));
    Frame();
    EXPECT_TRUE(caught);
    // Nobody awaits the parent, so its exception leaves through the call that resumed it, and the
    // failed task is removed from the scope.
    EXPECT_THROW(Frame(), std::logic_error);
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(SchedulerFixture, AFailingTaskDoesNotDropTheOthersWaitingInTheSameFrame) {
    auto failing = []() -> Task {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    int ticks = 0;
    auto steady = [](int& count) -> Task {
        // Never finishes by itself; the task ends when the scope destroys it.
        for (;;) {
            co_await NextFrame();
            ++count;
        }
    };
    scope.Start(failing());
    scope.Start(steady(ticks));
    EXPECT_THROW(Frame(), std::runtime_error);
    Frame();
    Frame();
    // Two ticks and not three are required, so the waiting task may resume either in the failing
    // frame or only from the next one on.
    EXPECT_GE(ticks, 2);
}

TEST_F(SchedulerFixture, CompletionSourceResumesWaitersInOrderAndCompletedSourcesDoNotSuspend) {
    CompletionSource source;
    // The name is taken by value so that the coroutine frame owns it; a reference would point to a
    // temporary that is gone once the start returns.
    auto waiter = [](CompletionSource& done, std::vector<std::string>& trace, std::string name) -> Task {
        co_await done;
        trace.push_back(name);
    };
    scope.Start(waiter(source, trace, "first"));
    scope.Start(waiter(source, trace, "second"));
    EXPECT_TRUE(trace.empty());
    source.Complete();
    scope.Start(waiter(source, trace, "late"));
    // No frame was run: completing the source resumes both waiters directly, and the late one
    // passes straight through.
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second", "late"}));
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(SchedulerFixture, TimersByTimeAndByFramesFireOnceAndCancelWithTheirHandle) {
    int byTime = 0;
    int byFrames = 0;
    int cancelled = 0;
    auto timeTimer = scheduler.After(0.05, [&] { ++byTime; });
    auto frameTimer = scheduler.AfterFrames(2, [&] { ++byFrames; });
    {
        auto dropped = scheduler.After(0.01, [&] { ++cancelled; });
    }
    Frame(0.02f);
    Frame(0.02f);
    // Two frames give 0.04 s, short of 0.05 s, while the two-frame timer has just fired. The third
    // frame reaches 0.06 s, and the fourth shows that neither fires again.
    EXPECT_EQ(byTime, 0);
    EXPECT_EQ(byFrames, 1);
    Frame(0.02f);
    Frame(0.02f);
    EXPECT_EQ(byTime, 1);
    EXPECT_EQ(byFrames, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(scheduler.PendingTimers(), 0u);
}

TEST_F(SchedulerFixture, RealtimeTimersIgnoreTheTimeScale) {
    clock.SetTimeScale(0.0f);
    int fired = 0;
    auto timer = scheduler.After(
        0.1, [&] { ++fired; }, Scheduler::TimeKind::Realtime);
    // Six frames add 0.12 s of real time, enough for the 0.1 s timer, while a time scale of 0
    // keeps game time at exactly 0.
    for (int i = 0; i < 6; ++i) {
        Frame(0.02f);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock.Time(), 0.0);
}

}  // namespace
}  // namespace Platform
