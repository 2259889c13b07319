/*
 * Drives TweenManager through a real FrameLoop in fixed steps of 1/60 s and checks what tweens do
 * to Transforms, frame by frame. The tests create tweens with Move, MoveLocal or Scale, step some
 * frames, then compare positions, scales, callbacks and the number of active tweens. Where order
 * matters, callbacks and coroutines write frame-stamped entries to a shared journal. The last test
 * also steps a manager of its own by hand, without a loop.
 */
#include "platform/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/task_scope.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace Platform {
namespace {

// Durations in the tests turn into frame counts through this step: 0.25 s is 15 frames and 0.1 s
// is 6.
constexpr float ONE_FRAME = 1.0f / 60.0f;

// A loaded scene with a frame loop that steps the tweens and deletes destroyed objects, the way the
// app wires them.
struct TweenFixture : ::testing::Test {
    // The order of these members matters: they are built from top to bottom, and tweens,
    // endOfFrame and scope use loop in their initializers. Destruction runs the other way, so
    // scope goes before the tweens and scenes its coroutines refer to.
    FrameLoop loop;
    TweenManager tweens{loop};
    SceneManager scenes;
    Scene& scene = scenes.CreateScene("Test");
    FrameHook endOfFrame = loop.Add(FramePhase::EndOfFrame, [this](float) { scenes.EndOfFrame(); });
    TaskScope scope{loop.GetScheduler()};
    std::vector<std::string> journal;

    Transform& Make(const std::string& name) { return scene.CreateObject(name).GetTransform(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop.Step(ONE_FRAME);
        }
    }
    // Stamps an entry with the clock's frame count, as in "A @15", so one journal comparison
    // checks both order and timing.
    std::string FrameLabel(const std::string& what) {
        return what + " @" + std::to_string(loop.GetClock().FrameCount());
    }
};

TEST_F(TweenFixture, ReachesTheTargetExactlyOnTheFrameItsTimeIsUp) {
    struct Case {
        float duration;
        int frames;
    };
    // The flights, the pop-ups, a single frame, and zero (ends with the next step).
    const Case cases[] = {{0.25f, 15}, {0.85f, 51}, {0.2f, 12}, {0.5f, 30}, {ONE_FRAME, 1}, {0.0f, 1}};
    // The frame count is the duration times 60, for example 0.85 * 60 = 51. The cases share one
    // loop and manager, so each must leave no active tween behind for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        Transform& target = Make("Mover");
        const Vector3 end{100.0f, -40.0f, 3.0f};
        int completions = 0;
        Tween& tween = tweens.Move(target, end, c.duration).OnComplete([&completions] { ++completions; });
        // The plain reference must not be used once the tween has finished and been freed; this
        // handle turns false instead, so it can still be asked afterwards.
        ObjectRef<Tween> handle(&tween);
        Frames(c.frames - 1);
        // In the one-frame cases no step has run yet, so there is no state in between to check.
        if (c.frames > 1) {
            EXPECT_NE(target.Position(), end);
            EXPECT_TRUE(handle->IsActive());
        }
        EXPECT_EQ(completions, 0);
        Frames(1);
        // Compared exactly, not nearly: the last step must land on the target itself, without
        // rounding left over from the easing.
        EXPECT_EQ(target.Position(), end);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(handle) << "a finished tween is freed";
        Frames(2);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenFixture, ValuesInBetweenFollowTheEasingDefaultingToQuadraticOut) {
    Transform& linear = Make("Linear");
    Transform& eased = Make("Default");
    tweens.Move(linear, {100.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear);
    Tween& defaultTween = tweens.Move(eased, {100.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(defaultTween.GetEase(), Ease::QuadraticOut);
    // Half of the 1 s duration: linear gives 50, and quadratic-out gives 1 - (1 - 0.5)² = 0.75 of
    // the way, so 75.
    Frames(30);
    EXPECT_NEAR(linear.Position().x, 50.0f, 1e-3f);
    EXPECT_NEAR(eased.Position().x, 75.0f, 1e-3f);
}

TEST_F(TweenFixture, MoveIsWorldMoveLocalIsLocalScaleIsLocalScale) {
    SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    parent.GetTransform().SetLocalScale(Vector3{2.0f});
    Transform& world = parent.AddChild("World").GetTransform();
    Transform& local = parent.AddChild("Local").GetTransform();
    // With the parent at x = 10 and scale 2, world x is 10 + 2 * local x. World 30 therefore means
    // local 10, and local 5 means world 20.
    tweens.Move(world, {30.0f, 0.0f, 0.0f}, 0.1f);
    tweens.MoveLocal(local, {5.0f, 0.0f, 0.0f}, 0.1f);
    Frames(6);
    EXPECT_NEAR(world.Position().x, 30.0f, 1e-4f);
    EXPECT_NEAR(world.LocalPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(local.LocalPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(local.Position().x, 20.0f, 1e-4f);
    tweens.Scale(parent.GetTransform(), Vector3{3.0f}, 0.2f);
    Frames(12);
    EXPECT_EQ(parent.GetTransform().LocalScale(), Vector3{3.0f});
    EXPECT_NEAR(local.Position().x, 10.0f + 5.0f * 3.0f, 1e-4f) << "children follow the scaled parent";
}

TEST_F(TweenFixture, FromStartsThereAtOnce) {
    Transform& window = Make("Window");
    window.SetLocalScale(Vector3{1.5f});
    // The target is read as 1.5 before From shrinks the window to 0, so the tween runs from 0 back
    // to the size the window had.
    Tween& pop = tweens.Scale(window, window.LocalScale(), 0.5f, Ease::ElasticIn).From(Vector3{0.0f});
    EXPECT_EQ(window.LocalScale(), Vector3{0.0f}) << "no frame shows the full size first";
    EXPECT_EQ(pop.StartValue(), Vector3{0.0f});
    // 15 of 30 frames. ElasticIn stays within 0.05 of zero in that half, which times 1.5 is at
    // most 0.075, under the limit of 0.1.
    Frames(15);
    EXPECT_LT(std::abs(window.LocalScale().x), 0.1f) << "in-elastic barely moves in its first half";
    Frames(15);
    EXPECT_EQ(window.LocalScale(), Vector3{1.5f});
}

TEST_F(TweenFixture, CompletionsRunInCreationOrderAndLaterTweensStartNextFrame) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Transform& c = Make("C");
    tweens.Move(a, Vector3{1.0f}, 0.25f).OnComplete([&] {
        journal.push_back(FrameLabel("A"));
        // Made during the tween phase: zero length, yet it waits for the next frame's step.
        tweens.Scale(a, Vector3{2.0f}, 0.0f).OnComplete([&] { journal.push_back(FrameLabel("A2")); });
    });
    tweens.Move(b, Vector3{1.0f}, 0.5f).OnComplete([&] { journal.push_back(FrameLabel("B")); });
    tweens.Move(c, Vector3{1.0f}, 0.25f).OnComplete([&] { journal.push_back(FrameLabel("C")); });
    Frames(30);
    // A and C end in the same frame and report in the order they were created, although B, made
    // between them, ends later.
    EXPECT_EQ(journal, (std::vector<std::string>{"A @15", "C @15", "A2 @16", "B @30"}));
    EXPECT_EQ(a.LocalScale(), Vector3{2.0f});
}

TEST_F(TweenFixture, CoroutineResumesAfterTheCallbackInTheFrameTheTweenEnds) {
    Transform& cell = Make("Cell");
    // The fixture and the cell come in as parameters because those are kept in the coroutine's own
    // frame; captures would live in the lambda object, which the coroutine does not keep alive.
    auto flight = [](TweenFixture& f, Transform& cell) -> Task {
        co_await f.tweens.Move(cell, {5.0f, 0.0f, 0.0f}, 0.25f).OnComplete([&f] {
            f.journal.push_back(f.FrameLabel("callback"));
        });
        // Records the position on resuming, which shows that the final value is already applied
        // when the waiting code goes on.
        f.journal.push_back(
            f.FrameLabel("resumed at x=" + std::to_string(static_cast<int>(cell.Position().x))));
        co_await f.tweens.Scale(cell, Vector3{0.5f}, 0.1f).Completion();
        f.journal.push_back(f.FrameLabel("shrunk"));
    };
    scope.Start(flight(*this, cell));
    Frames(30);
    // The second tween was made while the tween phase ran, so its 6 frames count from frame 16.
    EXPECT_EQ(journal, (std::vector<std::string>{"callback @15", "resumed at x=5 @15", "shrunk @21"}));
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(TweenFixture, DestroyedTargetKillsTheTweenWithoutCompleting) {
    SceneObject& object = scene.CreateObject("Doomed");
    Transform& survivorTarget = Make("Survivor");
    bool completed = false;
    bool resumed = false;
    auto wait = [](TweenManager& tweens, Transform& target, bool& completed, bool& resumed) -> Task {
        co_await tweens.Move(target, Vector3{10.0f}, 0.25f).OnComplete([&completed] { completed = true; });
        resumed = true;
    };
    scope.Start(wait(tweens, object.GetTransform(), completed, resumed));
    Tween& survivor = tweens.Move(survivorTarget, Vector3{10.0f}, 0.25f);
    ObjectRef<Tween> survivorHandle(&survivor);
    Frames(5);
    // Destroy only marks the object here; the end-of-frame hook deletes it during the next step,
    // and its tween goes with it.
    object.Destroy();
    EXPECT_EQ(tweens.ActiveCount(), 2u) << "the object keeps working until the end of the frame";
    Frames(1);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    // Makes 26 frames in all, well past the 15 that both tweens need, so the killed one would have
    // completed by now had it survived.
    Frames(20);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(scope.Count(), 1u) << "the waiter stays suspended until its scope ends";
    EXPECT_EQ(survivorTarget.Position(), Vector3{10.0f});
    scope.End();
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(TweenFixture, KillStopsInPlaceOrCompletesAtOnce) {
    Transform& stopped = Make("Stopped");
    Transform& finished = Make("Finished");
    Transform& other = Make("Other");
    int stoppedCalls = 0;
    int finishedCalls = 0;
    Tween& stop =
        tweens.Move(stopped, {60.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear).OnComplete([&] { ++stoppedCalls; });
    Tween& finish = tweens.Move(finished, {60.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++finishedCalls; });
    tweens.Move(other, {60.0f, 0.0f, 0.0f}, 1.0f);
    Frames(30);
    // Kill without an argument leaves the target where it is, halfway at x = 30, and does not run
    // the callback. The references stop and finish are used only before the next Frames call,
    // since the loop frees ended tweens.
    stop.Kill();
    EXPECT_FALSE(stop.IsActive());
    // Passing true jumps to the end value and runs the callback within this call, before any
    // further frame.
    EXPECT_EQ(tweens.KillTweensOf(finished, true), 1u);
    EXPECT_EQ(finished.Position().x, 60.0f);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_TRUE(finish.IsCompleted());
    finish.Kill(true);  // already finished: nothing more happens
    EXPECT_EQ(finishedCalls, 1);
    // Brings the total to 90 frames, past the 60 of a full tween: other gets to its end, while the
    // stopped one must not have moved on.
    Frames(60);
    EXPECT_NEAR(stopped.Position().x, 30.0f, 1e-3f);
    EXPECT_EQ(stoppedCalls, 0);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(other.Position().x, 60.0f);
    EXPECT_EQ(tweens.KillTweensOf(other), 0u) << "only running tweens count";
}

TEST_F(TweenFixture, ProgrammingErrorsThrow) {
    Transform& target = Make("Target");
    EXPECT_THROW(tweens.Move(target, Vector3{1.0f}, -0.1f), std::invalid_argument);
    EXPECT_THROW(tweens.Scale(target, Vector3{1.0f}, std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
    // A rejected duration must leave no half-made tween behind in the manager.
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    TweenManager manual;
    bool threw = false;
    // Zero length makes the tween end in the first Step, so the callback runs inside that call and
    // its own Step is a nested one, which must throw. Catching it right here lets the outer Step
    // finish normally.
    manual.Move(target, Vector3{1.0f}, 0.0f).OnComplete([&] {
        try {
            manual.Step(ONE_FRAME);
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    manual.Step(ONE_FRAME);
    EXPECT_TRUE(threw);
    EXPECT_EQ(target.Position(), Vector3{1.0f});
}

}  // namespace
}  // namespace Platform
