/*
 * Drives pooled particle effects through simulated frames and checks when they return to their
 * pool. The fixture builds a pool from a template; a test takes an effect, starts it with Play,
 * runs Frames and then reads the pool state, the particle count and the shared `despawns` counter.
 * With a fixed time step and one particle emitted per frame, the expected frame counts can be
 * worked out by hand. A VfxStopper belongs to one use of an effect, so several tests reuse the
 * instance to see that an earlier use cannot reach a later one. The plain TEST cases build their
 * objects without a pool.
 */
#include "toolkit/vfx/vfx_particle_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/scene_manager.h"
#include "toolkit/extensions/reactive_extensions.h"
#include "toolkit/pools/component_pool.h"
#include "toolkit/pools/template_object_source.h"
#include "toolkit/vfx/particle_stop_handler.h"
#include "toolkit/vfx/vfx_stopper.h"

namespace Common::Vfx {
namespace {

// An eighth of a second is exact in binary, so steps add up without rounding: 8 particles a second
// give exactly 1 per frame, and 16 frames give exactly 2 seconds.
constexpr float DELTA = 0.125f;

// An effect that counts how often its pool really parks it.
class CountingVfx final : public VfxParticleSystem {
public:
    explicit CountingVfx(int* despawns) : _despawns(despawns) {}
    std::unique_ptr<Platform::Component> Clone() const override {
        // The copy keeps the pointer, so the template and the instances cloned from it add to one
        // counter.
        return std::make_unique<CountingVfx>(*this);
    }
    void OnDespawned() override {
        ++*_despawns;
        VfxParticleSystem::OnDespawned();
    }

private:
    int* _despawns;
};

// A pool of "Spark" effects: a particle system that emits one particle a frame, each living `lifetime`
// seconds, with a short trail system on a child that emits nothing.
class VfxTest : public ::testing::Test {
protected:
    // The template is built outside the scene; the pool's object source gets the scene and the
    // template's effect component. Both particle systems have fixed seeds, so runs repeat.
    void MakePool(float lifetime) {
        spark = std::make_unique<Platform::SceneObject>("Spark");
        spark->AddComponent<CountingVfx>(&despawns);
        auto& system = spark->AddComponent<Platform::ParticleSystem>();
        system.SetRateOverTime(8.0f);
        system.SetStartLifetime({lifetime, lifetime});
        system.SetRandomSeed(3);
        auto& trail = spark->AddChild("Trail").AddComponent<Platform::ParticleSystem>();
        trail.SetRateOverTime(0.0f);
        // Two frames, shorter than the half second the root emits in the non-looping test, so
        // there the root decides when the effect is done.
        trail.SetDuration(0.25f);
        trail.SetRandomSeed(4);
        pool = std::make_unique<Tarnel::Pools::ComponentPool<VfxParticleSystem>>(
            std::make_unique<Tarnel::Pools::TemplateObjectSource<VfxParticleSystem>>(
                *spark->GetComponent<VfxParticleSystem>(), scene),
            &poolRoot.GetTransform(), 1, nullptr);
        // Tests compare with absolute counts, and a second MakePool in one test must not inherit
        // the count of the first.
        despawns = 0;  // the prewarm parked the first instance once
    }
    VfxParticleSystem& Take() {
        VfxParticleSystem* effect = pool->GetObject();
        EXPECT_NE(effect, nullptr);
        return *effect;
    }
    // Runs whole frames in the engine's order. Objects marked by Destroy() are expected to be gone
    // after EndOfFrame, so a test that destroys something needs that last step.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            manager.Update(DELTA);
            manager.LateUpdate(DELTA);
            manager.EndOfFrame();
        }
    }

    // The order of these members matters: `scene` and `poolRoot` are initialised from the ones
    // before them, and destruction runs backwards, so the pool goes before the scene it was given.
    Platform::SceneManager manager;
    Platform::Scene& scene = manager.CreateScene("Effects");
    Platform::SceneObject& poolRoot = scene.CreateObject("Pool");
    std::unique_ptr<Platform::SceneObject> spark;
    std::unique_ptr<Tarnel::Pools::ComponentPool<VfxParticleSystem>> pool;
    int despawns = 0;
};

TEST_F(VfxTest, StopReturnsTheCurrentUseOnceAndOldStoppersDoNothing) {
    MakePool(10.0f);
    VfxParticleSystem& effect = Take();
    EXPECT_FALSE(effect.RootParticleSystem()->PlayOnCreation());
    VfxStopper first = effect.Play({1, 2, 3}, true, nullptr);
    EXPECT_EQ(effect.GetTransform().Position(), (Platform::Vector3{1, 2, 3}));
    // Three frames emit three particles, and with a lifetime of 10 seconds none has died yet.
    Frames(3);
    EXPECT_EQ(effect.RootParticleSystem()->ParticleCount(), 3u);
    EXPECT_TRUE(effect.RootParticleSystem()->Loop());
    EXPECT_TRUE(effect.GetSceneObject().Find("Trail")->GetComponent<Platform::ParticleSystem>()->Loop());

    first.Stop();
    EXPECT_TRUE(effect.InPool());
    EXPECT_FALSE(effect.GetSceneObject().ActiveSelf());
    EXPECT_EQ(effect.RootParticleSystem()->ParticleCount(), 0u);
    EXPECT_EQ(pool->ParkedCount(), 1u);
    // The use has ended, so both calls must do nothing; a second return would raise `despawns` to
    // 2.
    first.Stop();
    first.StopGently(0.0f);
    Frames(1);
    EXPECT_EQ(despawns, 1);

    // The instance was parked a moment ago, so the pool is expected to hand out the same one.
    // Without that, the old stopper would have no later use to disturb.
    ASSERT_EQ(&Take(), &effect);
    VfxStopper second = effect.Play({0, 0, 0}, true, nullptr);
    first.Dispose();
    Frames(1);
    EXPECT_FALSE(effect.InPool()) << "a stopper of an earlier use leaves this one alone";
    EXPECT_EQ(effect.RootParticleSystem()->ParticleCount(), 1u);
    second.Dispose();
    EXPECT_TRUE(effect.InPool());
}

TEST_F(VfxTest, AGentlyStoppedEffectReturnsOnceWhicheverComesFirst) {
    struct Case {
        const char* name;
        float lifetime;
        // Four frames run before the stop. With a lifetime of 0.5 s the particle of the fourth
        // frame dies 4 frames later, before the 2 s delay; with 10 s the delay of 16 frames runs
        // out first.
        int framesToReturn;  // after StopGently(2)
    };
    const Case cases[] = {
        {"the last particle dies first", 0.5f, 4},
        {"the delay ends first", 10.0f, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakePool(c.lifetime);
        VfxParticleSystem& effect = Take();
        const VfxStopper stopper = effect.Play({0, 0, 0}, true, nullptr);
        Frames(4);
        stopper.StopGently(2.0f);
        EXPECT_FALSE(effect.RootParticleSystem()->IsEmitting());
        // Stopping one frame short and then running one more pins the return to the exact frame.
        Frames(c.framesToReturn - 1);
        EXPECT_FALSE(effect.InPool());
        Frames(1);
        EXPECT_TRUE(effect.InPool());

        // Handed out and played again before the delay is over: the delay must not end this use.
        ASSERT_EQ(&Take(), &effect);
        // The returned stopper is dropped, and the checks below expect the effect to play on
        // without it.
        effect.Play({0, 0, 0}, true, nullptr);
        Frames(1);
        EXPECT_EQ(effect.RootParticleSystem()->ParticleCount(), 1u) << "no leftovers of the stopped use";
        // Together with the frame above this makes 20 frames or 2.5 s, longer than the whole 2 s
        // delay of the stopped use.
        Frames(19);
        EXPECT_FALSE(effect.InPool());
        EXPECT_TRUE(effect.RootParticleSystem()->IsEmitting());
        EXPECT_EQ(despawns, 1);
        // The effect is still in use here, so it is removed by hand before the next case builds
        // another pool in the same scene.
        effect.GetSceneObject().Destroy();
    }
}

TEST_F(VfxTest, ANonLoopingEffectReturnsItselfWhenItsParticlesAreGone) {
    MakePool(0.25f);
    VfxParticleSystem& effect = Take();
    effect.RootParticleSystem()->SetDuration(0.5f);
    effect.Play({0, 0, 0}, false, nullptr);
    Frames(5);  // emits for four frames; the last particle dies two frames later
    EXPECT_FALSE(effect.InPool());
    Frames(1);
    EXPECT_TRUE(effect.InPool());
    EXPECT_EQ(despawns, 1);
}

// A follow target that is no scene object. It reads the position through a pointer it does not
// own, so the vector must live as long as frames are run with it.
class Mover final : public Game::IPlaceable {
public:
    explicit Mover(const Platform::Vector3* at) : _at(at) {}
    Platform::Vector3 Position() const override { return *_at; }
    Platform::Vector3 Forward() const override { return {0, 0, 1}; }

private:
    const Platform::Vector3* _at;
};

TEST_F(VfxTest, AFollowingEffectKeepsItsOffsetAndFacesTheTarget) {
    MakePool(10.0f);
    Platform::SceneObject& target = scene.CreateObject("Target");
    target.GetTransform().SetPosition({1, 0, 0});
    VfxParticleSystem& effect = Take();
    // The target stands at (1, 0, 0), so the offset to keep is (0, 2, 0). It lies on the axis of
    // the turn below, so the expected position does not depend on whether the offset turns too.
    const VfxStopper stopper = effect.Play({1, 2, 0}, true, &target.GetTransform());

    target.GetTransform().SetPosition({2, 0, 0});
    target.GetTransform().SetLocalEulerAngles({0, 90, 0});
    Frames(1);
    const Platform::Vector3 position = effect.GetTransform().Position();
    EXPECT_FLOAT_EQ(position.x, 2.0f);
    EXPECT_FLOAT_EQ(position.y, 2.0f);
    EXPECT_NEAR(effect.GetTransform().Forward().x, 1.0f, 1e-5f);

    target.Destroy();
    // The first frame's end completes the destruction; the second then updates an effect whose
    // target is gone.
    Frames(2);
    EXPECT_FLOAT_EQ(effect.GetTransform().Position().x, 2.0f) << "stays where the target was last seen";
    stopper.Stop();
    EXPECT_EQ(effect.FollowTarget(), nullptr);

    Platform::Vector3 at{5, 5, 0};
    // `effect` is the instance handed out again. Its offset is (5, 6, 0) - (5, 5, 0) = (0, 1, 0),
    // so moving `at` to (6, 5, 0) must bring it to (6, 6, 0).
    Take().Play({5, 6, 0}, true, std::make_unique<Mover>(&at));
    at = {6, 5, 0};
    Frames(1);
    EXPECT_EQ(effect.GetTransform().Position(), (Platform::Vector3{6, 6, 0}));
}

TEST(VfxStopper, EqualsNothingExactlyWhenItHasNoEffect) {
    EXPECT_TRUE(VfxStopper::Empty() == nullptr);
    EXPECT_EQ(VfxStopper::Empty().UsingCount(), 0u);
    VfxStopper::Empty().Stop();  // harmless

    Platform::SceneManager manager;
    Platform::SceneObject& object = manager.CreateScene("Effects").CreateObject("Spark");
    // Added before the effect, which logs an error when it is added to an object without particle
    // systems.
    object.AddComponent<Platform::ParticleSystem>();
    auto& effect = object.AddComponent<VfxParticleSystem>();
    const VfxStopper stopper = effect.Play({0, 0, 0}, false, nullptr);
    EXPECT_TRUE(stopper != nullptr);
    EXPECT_FALSE(nullptr == stopper);
    object.Destroy();
    manager.EndOfFrame();
    EXPECT_TRUE(stopper == nullptr) << "the effect is gone";
}

TEST(VfxParticleSystem, WithoutParticleSystemsItLogsAndNeverReturnsOnItsOwn) {
    // Must exist before AddComponent below, because the error is expected as soon as the component
    // is added.
    Platform::CaptureLogSink capture;
    Platform::SceneManager manager;
    Platform::SceneObject& object = manager.CreateScene("Effects").CreateObject("Empty");
    auto& effect = object.AddComponent<VfxParticleSystem>();
    EXPECT_TRUE(capture.Contains("VfxPoolComponent: There are no particle systems in children to work with",
                                 Platform::LogLevel::Error));
    int returns = 0;
    Platform::Subscription counting = effect.ReturnToPoolSignal().Subscribe([&] { ++returns; });
    const VfxStopper stopper = effect.Play({0, 0, 0}, false, nullptr);
    for (int i = 0; i < 10; ++i) {
        manager.Update(DELTA);
        manager.LateUpdate(DELTA);
    }
    EXPECT_EQ(returns, 0);
    stopper.Stop();
    EXPECT_EQ(returns, 1) << "an explicit stop still returns it";
}

TEST(ReactiveExtensions, TheStoppedStreamAddsOneHandlerAndEmitsOncePerStop) {
    Platform::SceneManager manager;
    Platform::SceneObject& object = manager.CreateScene("Effects").CreateObject("Puff");
    auto& system = object.AddComponent<Platform::ParticleSystem>();
    system.SetPlayOnCreation(false);
    int stops = 0;
    Platform::Subscription first =
        Game::Extensions::ReactiveExtensions::OnParticleSystemStoppedAsObservable(system).Subscribe(
            [&] { ++stops; });
    // Adds 10 where the first subscriber adds 1, so the sum tells who was called and how often: 11
    // is once each, 22 would mean that the second Stop was reported too.
    Platform::Subscription second =
        Game::Extensions::ReactiveExtensions::OnParticleSystemStoppedAsObservable(system).Subscribe(
            [&] { stops += 10; });
    EXPECT_EQ(object.GetComponents<Game::Extensions::ParticleStopHandler>().size(), 1u);
    EXPECT_EQ(system.StopAction(), Platform::ParticleStopAction::Callback);

    system.Play();
    // Clearing leaves no living particles to wait for, so the stop is expected to be reported
    // without running a frame.
    system.Stop(true, Platform::ParticleStopBehavior::StopEmittingAndClear);
    system.Stop(true, Platform::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(stops, 11);
}

}  // namespace
}  // namespace Common::Vfx
