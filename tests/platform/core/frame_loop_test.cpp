#include "platform/core/frame_loop.h"

#include <gtest/gtest.h>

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
    auto waiter = [](std::vector<std::string>& trace) -> Task {
        co_await NextFrame();
        trace.push_back("coroutine");
        co_await EndOfFrame();
        trace.push_back("end-of-frame wait");
    };
    scope.Start(waiter(order));
    auto timer = loop.GetScheduler().AfterFrames(1, [&] { order.push_back("timer"); });
    std::thread worker([&] { loop.GetMainThreadQueue().Post([&] { order.push_back("posted"); }); });
    worker.join();
    order.clear();
    loop.Step(FrameLoop::FIXED_DELTA);
    EXPECT_EQ(order,
              (std::vector<std::string>{"posted", "input", "update", "coroutine", "tweens", "timer",
                                        "late update", "render", "end-of-frame wait", "end of frame"}));
}

TEST(FrameLoop, HooksRemovedOrAddedDuringAPhaseTakeEffectSafely) {
    FrameLoop loop;
    std::vector<std::string> order;
    FrameHook second;
    FrameHook added;
    FrameHook first = loop.Add(FramePhase::Update, [&](float) {
        order.push_back("first");
        second.Reset();
        added = loop.Add(FramePhase::Update, [&](float) { order.push_back("added"); });
    });
    second = loop.Add(FramePhase::Update, [&](float) { order.push_back("second"); });
    loop.Step(FrameLoop::FIXED_DELTA);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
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
    EXPECT_NEAR(loop.GetClock().Time(), 2.0, 1e-4);
    EXPECT_EQ(loop.GetClock().FrameCount(), 120);
}

TEST(FrameLoop, QuitStopsTheRunAfterTheCurrentFrame) {
    FrameLoop loop;
    FrameHook hook = loop.Add(FramePhase::Update, [&](float) {
        if (loop.GetClock().FrameCount() == 3) {
            loop.Quit();
        }
    });
    loop.Run(std::nullopt, true);
    EXPECT_EQ(loop.GetClock().FrameCount(), 3);
}

}  // namespace
}  // namespace Platform
