/*
 * Checks the order of work within a frame, hooks that change the hook list while it runs, and how
 * a run is counted, ended and paced. Hooks, coroutines, timers and posted calls record into local
 * variables, and the tests step the loop by hand or run it for a number of frames. A hook stays
 * registered through its FrameHook handle, so the handles are kept in variables for as long as the
 * hooks should run. The last test asks the scheduler directly how long nothing will be due.
 */
#include "platform/core/frame_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/awaiters.h"
#include "platform/core/task_scope.h"

namespace Platform {
namespace {

TEST(FrameLoop, RunsEveryPhaseInTheDocumentedOrder) {
    FrameLoop loop;
    TaskScope scope(loop.GetScheduler());
    std::vector<std::string> order;
    std::vector<FrameHook> hooks;
    // Added in reverse to show that the phase, not the order of adding, decides.
    hooks.push_back(loop.Add(FramePhase::EndOfFrame, [&](float) { order.push_back("end of frame"); }));
    hooks.push_back(loop.Add(FramePhase::Render, [&](float) { order.push_back("render"); }));
    hooks.push_back(loop.Add(FramePhase::LateUpdate, [&](float) { order.push_back("late update"); }));
    hooks.push_back(loop.Add(FramePhase::Tweens, [&](float) { order.push_back("tweens"); }));
    hooks.push_back(loop.Add(FramePhase::Update, [&](float) { order.push_back("update"); }));
    hooks.push_back(loop.Add(FramePhase::Input, [&](float) { order.push_back("input"); }));
    loop.Step(FrameLoop::FIXED_DELTA);
    // The trace is a parameter and not a capture: captures live in the lambda object, while
    // parameters are kept in the coroutine's own frame across its waits.
    auto waiter = [](std::vector<std::string>& trace) -> Task {
        co_await NextFrame();
        trace.push_back("coroutine");
        co_await EndOfFrame();
        trace.push_back("end-of-frame wait");
    };
    scope.Start(waiter(order));
    auto timer = loop.GetScheduler().AfterFrames(1, [&] { order.push_back("timer"); });
    std::thread worker([&] { loop.GetMainThreadQueue().Post([&] { order.push_back("posted"); }); });
    // Joining before the step guarantees that the call is already queued when the frame begins.
    worker.join();
    // Drops what the first step recorded, so the comparison covers exactly one frame.
    order.clear();
    loop.Step(FrameLoop::FIXED_DELTA);
    // Coroutine waits resume between the update and tween phases, timers fire after the tweens,
    // and end-of-frame waits resume between rendering and the end-of-frame hooks. Code that reads
    // positions in the late update therefore sees finished tweens.
    EXPECT_EQ(order,
              (std::vector<std::string>{"posted", "input", "update", "coroutine", "tweens", "timer",
                                        "late update", "render", "end-of-frame wait", "end of frame"}));
}

TEST(FrameLoop, HooksRemovedOrAddedDuringAPhaseTakeEffectSafely) {
    FrameLoop loop;
    std::vector<std::string> order;
    // Declared before the first hook because its callback captures both handles by reference.
    FrameHook second;
    FrameHook added;
    FrameHook first = loop.Add(FramePhase::Update, [&](float) {
        order.push_back("first");
        second.Reset();
        added = loop.Add(FramePhase::Update, [&](float) { order.push_back("added"); });
    });
    second = loop.Add(FramePhase::Update, [&](float) { order.push_back("second"); });
    loop.Step(FrameLoop::FIXED_DELTA);
    // The removed hook must not run even though its turn was still to come in this phase, and the
    // new one must wait for a later frame.
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
}

TEST(FrameLoop, AHookThatRemovesItselfKeepsItsCapturesUntilItReturns) {
    FrameLoop loop;
    std::vector<std::string> seen;
    FrameHook self;
    auto note = std::make_shared<std::string>("captured");
    self = loop.Add(FramePhase::Update, [&self, &seen, note](float) {
        self.Reset();
        seen.push_back(*note);  // the capture is still alive after the hook was removed
    });
    // Leaves the callback's copy as the only owner, so destroying the callback during its own call
    // would free the string before it is read.
    note.reset();
    loop.Step(FrameLoop::FIXED_DELTA);
    // A second frame shows that the hook really is gone: "captured" must appear only once.
    loop.Step(FrameLoop::FIXED_DELTA);
    EXPECT_EQ(seen, (std::vector<std::string>{"captured"}));
}

TEST(FrameLoop, AHookMayAddManyHooksToItsOwnPhaseAndStillReadItsCaptures) {
    FrameLoop loop;
    std::vector<FrameHook> added;
    int addedRuns = 0;
    // Two references: small enough for the callback to live inside its hook's own storage.
    FrameHook adder = loop.Add(FramePhase::Update, [&loop, &added](float) {
        if (!added.empty()) {
            return;
        }
        // So many additions are bound to make a growing array move its elements. If the running
        // callback moved with them, its captured references would be read from freed memory.
        for (int i = 0; i < 64; ++i) {
            added.push_back(loop.Add(FramePhase::Update, [](float) {}));
        }
        // Replaces the last of the 64 empty hooks, so the size stays 64 and the quit request tells
        // whether an added hook ran.
        added.back() = loop.Add(FramePhase::Update, [&loop](float) { loop.Quit(); });
    });
    // Added after the adder, so in the first frame it already finds the vector filled and counts
    // 1.
    FrameHook counter =
        loop.Add(FramePhase::Update, [&addedRuns, &added](float) { addedRuns += !added.empty(); });
    loop.Step(FrameLoop::FIXED_DELTA);
    EXPECT_EQ(added.size(), 64u);
    EXPECT_EQ(addedRuns, 1) << "hooks after the adder still run in the same frame";
    loop.Step(FrameLoop::FIXED_DELTA);
    EXPECT_TRUE(loop.QuitRequested()) << "added hooks run from the next frame on";
}

TEST(FrameLoop, FixedStepRunCountsFramesAndGameTime) {
    FrameLoop loop;
    int updates = 0;
    FrameHook hook = loop.Add(FramePhase::Update, [&](float delta) {
        ++updates;
        EXPECT_FLOAT_EQ(delta, FrameLoop::FIXED_DELTA);
    });
    loop.Run(120, true);
    EXPECT_EQ(updates, 120);
    // 120 frames of 1/60 s make 2 s; the tolerance covers the rounding of the float delta.
    EXPECT_NEAR(loop.GetClock().Time(), 2.0, 1e-4);
    EXPECT_EQ(loop.GetClock().FrameCount(), 120);
}

TEST(FrameLoop, QuitStopsTheRunAfterTheCurrentFrame) {
    FrameLoop loop;
    FrameHook hook = loop.Add(FramePhase::Update, [&](float) {
        // The frame count already includes the running frame, so 3 is seen during the third one,
        // and that frame is finished before the run ends.
        if (loop.GetClock().FrameCount() == 3) {
            loop.Quit();
        }
    });
    // Without a frame limit, only the quit request ends this run.
    loop.Run(std::nullopt, true);
    EXPECT_EQ(loop.GetClock().FrameCount(), 3);
}

// After a frame that drew nothing, a paced loop sleeps until the next timer or wait falls due (at most
// MAX_IDLE_WAIT); a frame that drew, or a wait polled every frame, keeps the normal pace.
TEST(FrameLoop, AnIdleFrameSleepsUntilTheNextDueTimer) {
    FrameLoop loop;
    loop.GetClock().SetTargetFrameRate(60);
    TaskScope scope(loop.GetScheduler());
    bool idle = true;
    FrameHook render = loop.Add(FramePhase::Render, [&](float) {
        if (idle) {
            loop.MarkFrameIdle();
        }
    });
    std::vector<double> waits;
    // Records the requested waits in place of sleeping, so the test can inspect them.
    loop.SetIdleWait([&](double seconds) { waits.push_back(seconds); });
    const double frame = 1.0 / 60.0;

    // The last frame of a run ends it at once, so three frames wait twice.
    loop.Run(3, false);
    ASSERT_EQ(waits.size(), 2u);
    // With nothing due, the wait must be longer than the normal frame time of 1/60 s.
    EXPECT_GT(waits[0], frame);
    EXPECT_LE(waits[0], FrameLoop::MAX_IDLE_WAIT);

    waits.clear();
    TimerHandle timer = loop.GetScheduler().After(0.08, [] {});
    loop.Run(2, false);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_LE(waits[0], 0.08);

    waits.clear();
    bool done = false;
    auto waitForDone = [](const bool& flag) -> Task { co_await WaitUntil([&flag] { return flag; }); };
    scope.Start(waitForDone(done));
    loop.Run(3, false);
    EXPECT_TRUE(waits.empty()) << "a condition is polled every frame";
    done = true;
    // Lets the coroutine see the condition and finish, so its polling does not affect the checks
    // that follow.
    loop.Run(1, false);

    waits.clear();
    idle = false;
    loop.Run(3, false);
    EXPECT_TRUE(waits.empty()) << "frames that drew keep the frame rate";

    // A scripted finger whose next step is due keeps the idle frames of its gesture awake, and only
    // those.
    idle = true;
    int stepsLeft = 2;
    FrameHook finger = loop.Add(FramePhase::Input, [&](float) {
        if (stepsLeft > 0) {
            --stepsLeft;
            loop.StayAwake();
        }
    });
    loop.Run(4, false);
    // Frames 1 and 2 stay awake, frame 3 sleeps, and frame 4 is the last and ends the run without
    // a wait.
    EXPECT_EQ(waits.size(), 1u) << "the frame after the gesture sleeps again";
}

TEST(Scheduler, SaysHowLongTheGameCanGoWithoutAFrame) {
    FrameLoop loop;
    Scheduler& scheduler = loop.GetScheduler();
    TaskScope scope(scheduler);
    // The argument is an upper limit, which is returned when nothing is due earlier.
    EXPECT_DOUBLE_EQ(scheduler.SecondsUntilDue(0.2), 0.2) << "nothing waits";
    TimerHandle game = scheduler.After(0.5, [] {});
    TimerHandle real = scheduler.After(
        0.1, [] {}, Scheduler::TimeKind::Realtime);
    EXPECT_NEAR(scheduler.SecondsUntilDue(1.0), 0.1, 1e-9);
    real.Cancel();
    loop.GetClock().SetTimeScale(2.0f);
    // Only the game-time timer is left: 0.5 s of game time at double speed pass in 0.25 real
    // seconds.
    EXPECT_NEAR(scheduler.SecondsUntilDue(1.0), 0.25, 1e-9) << "game time runs twice as fast";
    loop.GetClock().SetTimeScale(1.0f);
    auto sleeper = []() -> Task { co_await WaitSeconds(0.3); };
    scope.Start(sleeper());
    loop.Step(0.1f);
    // The step used 0.1 s of the 0.3 s wait. The game timer still has 0.4 s, so the coroutine
    // decides the answer.
    EXPECT_NEAR(scheduler.SecondsUntilDue(1.0), 0.2, 1e-6) << "the coroutine's wait has 0.2 s left";
    TimerHandle frames = scheduler.AfterFrames(2, [] {});
    EXPECT_EQ(scheduler.SecondsUntilDue(1.0), 0.0) << "a frame-counted timer needs every frame";
}

}  // namespace
}  // namespace Platform
