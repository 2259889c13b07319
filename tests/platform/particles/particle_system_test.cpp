/*
 * Checks particle systems: emission, lifetimes, stopping, motion and drawing. The fixture advances
 * a scene manager in steps of an eighth of a second, so the expected counts can be worked out
 * frame by frame. A small component counts stop notifications, and a recording backend keeps the
 * quads that would be drawn. Particles are born during an update with age 0 and begin to age in
 * the next one, which explains most of the frame numbers in the tables. Stopping has two stages:
 * emission ends first, and the system counts as stopped when no particle is left.
 */
#include "platform/particles/particle_system.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/particles/particle_system_stopped_handler.h"
#include "platform/scene/scene_manager.h"

namespace Platform {
namespace {

constexpr float DELTA = 0.125f;  // exact in binary, so ages add up without drift

// Added to the same object as the system, which notifies it when the stop action is Callback.
struct StopCounter : CopyableComponent<StopCounter>, IParticleSystemStoppedHandler {
    int stops = 0;
    void OnParticleSystemStopped() override { ++stops; }
};

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system with constant particles: lifetime, speed and size 1 unless a test changes them.
    ParticleSystem& AddSystem(SceneObject& object) {
        auto& system = object.AddComponent<ParticleSystem>();
        // A fixed seed keeps runs repeatable. With no rate and no automatic start, particles
        // appear only where a test asks for them.
        system.SetRandomSeed(7);
        system.SetRateOverTime(0.0f);
        system.SetPlayOnCreation(false);
        return system;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _manager.Update(DELTA);
        }
    }

    // The scene is a reference obtained from the manager, so the manager must be declared first.
    SceneManager _manager;
    Scene& _scene = _manager.CreateScene("Particles");
};

TEST_F(ParticleSystemTest, BurstsRatesAndLifetimesFrameByFrame) {
    SceneObject& object = _scene.CreateObject("Sparks");
    ParticleSystem& bursts = AddSystem(object);
    bursts.SetPlayOnCreation(true);
    bursts.SetDuration(1.0f);
    // Listed out of time order on purpose: the burst at 0 s must still fire before the one at 0.5
    // s.
    bursts.SetBursts({{0.5f, 2}, {0.0f, 3}});
    bursts.SetStartLifetime({0.5f, 0.5f});
    SceneObject& other = _scene.CreateObject("Steady");
    ParticleSystem& steady = AddSystem(other);
    steady.SetPlayOnCreation(true);
    steady.SetLoop(true);
    steady.SetRateOverTime(4.0f);  // one particle every other frame
    steady.SetStartLifetime({10.0f, 10.0f});

    struct Step {
        int frame;
        std::size_t bursts;
        bool burstsStopped;
        std::size_t steady;
    };
    // A frame is 0.125 s. The first three particles are born in frame 1 and reach 0.5 s in frame
    // 5; the two from frame 4 do so in frame 8, which is also where the 1 s cycle ends. The steady
    // system gathers 4 * 0.125 = 0.5 particles a frame, so it has 8 after 16 frames.
    const Step steps[] = {
        {1, 3, false, 0}, {2, 3, false, 1}, {4, 5, false, 2},  // the second burst joins at 0.5 s
        {5, 2, false, 2},                                      // the first three die at 0.5 s of age
        {7, 2, false, 3}, {8, 0, true, 4},                     // the cycle ended and the last two died
        {16, 0, true, 8},                                      // the looping one went on
    };
    int frame = 0;
    for (const Step& step : steps) {
        // The rows hold absolute frame numbers, so just the difference from the previous row is
        // run.
        Frames(step.frame - frame);
        frame = step.frame;
        EXPECT_EQ(bursts.ParticleCount(), step.bursts) << "frame " << frame;
        EXPECT_EQ(bursts.IsStopped(), step.burstsStopped) << "frame " << frame;
        EXPECT_EQ(steady.ParticleCount(), step.steady) << "frame " << frame;
    }
    EXPECT_TRUE(steady.IsEmitting());
}

TEST_F(ParticleSystemTest, StopsAndTheStoppedNotification) {
    struct Case {
        ParticleStopBehavior behavior;
        std::size_t particlesRightAfter;
        int stopsRightAfter;
        int framesToStop;
    };
    // Clearing removes all four particles and notifies before Stop returns. The gentle stop keeps
    // them and notifies later, when the youngest, born in the last frame before the stop, has
    // lived its 0.5 s.
    const Case cases[] = {
        {ParticleStopBehavior::StopEmittingAndClear, 0, 1, 0},
        {ParticleStopBehavior::StopEmitting, 4, 0, 4},  // the youngest lives four more frames
    };
    for (const Case& c : cases) {
        SceneObject& object = _scene.CreateObject("Fountain");
        ParticleSystem& system = AddSystem(object);
        auto& counter = object.AddComponent<StopCounter>();
        system.SetLoop(true);
        system.SetRateOverTime(8.0f);  // one a frame
        system.SetStartLifetime({0.5f, 0.5f});
        system.SetStopAction(ParticleStopAction::Callback);
        system.Play();
        Frames(6);
        // At one birth a frame and a life of four frames, those born in frames 3 to 6 are alive
        // after six frames.
        ASSERT_EQ(system.ParticleCount(), 4u);

        system.Stop(true, c.behavior);
        EXPECT_FALSE(system.IsEmitting());
        EXPECT_EQ(system.ParticleCount(), c.particlesRightAfter);
        EXPECT_EQ(counter.stops, c.stopsRightAfter);
        for (int frame = 0; frame < c.framesToStop; ++frame) {
            EXPECT_TRUE(system.IsPlaying()) << "particles are still alive";
            EXPECT_EQ(counter.stops, 0);
            Frames(1);
        }
        EXPECT_TRUE(system.IsStopped());
        EXPECT_EQ(counter.stops, 1) << "once, when the last particle is gone";

        system.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
        Frames(2);
        EXPECT_EQ(counter.stops, 1) << "a stopped system does not stop again";
        object.Destroy();
        _manager.EndOfFrame();
    }
}

TEST_F(ParticleSystemTest, GentleStopWaitsForTheLastParticleOfEveryChild) {
    SceneObject& root = _scene.CreateObject("Effect");
    ParticleSystem& rootSystem = AddSystem(root);
    auto& counter = root.AddComponent<StopCounter>();
    rootSystem.SetStopAction(ParticleStopAction::Callback);
    rootSystem.SetLoop(true);
    rootSystem.SetBursts({{0.0f, 1}});
    // The root's particle lives two frames and the child's eight, so there is a stretch in which
    // only the child keeps the effect alive.
    rootSystem.SetStartLifetime({0.25f, 0.25f});
    SceneObject& trail = root.AddChild("Trail");
    ParticleSystem& child = AddSystem(trail);
    child.SetLoop(true);
    child.SetBursts({{0.0f, 1}});
    child.SetStartLifetime({1.0f, 1.0f});
    trail.SetActive(false);  // children are reached while inactive too

    rootSystem.Play();
    EXPECT_TRUE(child.IsEmitting());
    trail.SetActive(true);
    Frames(1);
    rootSystem.Stop();
    EXPECT_FALSE(child.IsEmitting());
    // Enough to end the root's own particle. The child's is then 0.25 s old and needs six more
    // frames, so the seven run below leave one to spare.
    Frames(2);
    EXPECT_EQ(rootSystem.ParticleCount(), 0u);
    EXPECT_TRUE(rootSystem.IsAlive()) << "the child's particle lives on";
    // With false the question covers the system's own particles and leaves out its children.
    EXPECT_FALSE(rootSystem.IsAlive(false));
    EXPECT_EQ(counter.stops, 0);
    Frames(7);
    EXPECT_EQ(counter.stops, 1);
    EXPECT_TRUE(rootSystem.IsStopped());

    // Without children, Play leaves the child alone.
    rootSystem.Play(false);
    EXPECT_TRUE(rootSystem.IsEmitting());
    EXPECT_FALSE(child.IsEmitting());
}

TEST_F(ParticleSystemTest, MotionSizeAndColourOverLife) {
    SceneObject& object = _scene.CreateObject("Jet");
    object.GetTransform().SetPosition({1, 2, 0});
    ParticleSystem& system = AddSystem(object);
    // Angle 0 with no spread sends the particle straight along x, so any change in y comes from
    // gravity alone.
    system.SetEmitAngle(0.0f);
    system.SetSpread(0.0f);
    system.SetStartSpeed({2.0f, 2.0f});
    system.SetStartSize({4.0f, 4.0f});
    system.SetGravity({0, -4, 0});
    system.SetStartLifetime({0.5f, 0.5f});
    system.SetStartColor(Color{1, 1, 1, 1});
    system.SetSizeOverLifetime(1.0f, 0.0f);
    // The colour keys are given with the later one first, so the gradient has to put them in
    // order.
    system.SetColorOverLifetime(ParticleGradient({{1.0f, Color{1, 0, 0, 0}}, {0.0f, Color{1, 1, 1, 1}}}));
    // Emit adds a particle without Play, and the updates below still move it.
    system.Emit(1);
    object.GetTransform().SetPosition({9, 9, 0});  // particles stay where they were born

    Frames(2);
    ASSERT_EQ(system.ParticleCount(), 1u);
    const Particle& particle = system.Particles()[0];
    // After 0.25 s at speed 2, x has moved from 1 to 1.5.
    EXPECT_FLOAT_EQ(particle.position.x, 1.5f);
    // Gravity changes the velocity before the position in each step: y falls by 0.5 * 0.125 and
    // then by 1.0 * 0.125, together 0.1875. Moving first would give a different sum.
    EXPECT_FLOAT_EQ(particle.position.y, 2.0f - 0.1875f);
    // The particle is halfway through its life, so its size is half of 4 and its colour is midway
    // between the two keys.
    EXPECT_FLOAT_EQ(system.SizeOf(particle), 2.0f);
    EXPECT_EQ(system.ColorOf(particle), (Color{1, 0.5f, 0.5f, 0.5f}));
}

// Records filled and textured quads in one list, in drawing order, and the path of each texture
// load. The remaining calls do nothing, as these tests draw no text, lines or clips.
class QuadRecordingBackend final : public IRenderBackend {
public:
    struct Quad {
        Rect rect;
        Color color;
        bool image = false;
    };
    std::vector<Quad> quads;
    std::vector<std::string> loaded;

    Vector2Int OutputSize() const override { return {100, 100}; }
    TextureHandle LoadTexture(std::string_view path) override {
        loaded.emplace_back(path);
        // An empty handle stands for a failed load; other paths get a small made-up texture.
        return path == "missing.png" ? TextureHandle{} : TextureHandle{1, 8, 8};
    }
    void BeginFrame(const Color&) override {}
    void DrawImage(const TextureHandle&, const Rect& destination, const ImageStyle& style) override {
        quads.push_back({destination, style.tint, true});
    }
    void FillRect(const Rect& destination, const Color& color) override {
        quads.push_back({destination, color, false});
    }
    void DrawText(std::string_view, const Rect&, const TextStyle&) override {}
    Vector2 MeasureText(std::string_view, float, const TextStyle&) override { return {0, 0}; }
    void DrawLine(std::span<const Vector2>, float, const Color&) override {}
    void PushClip(const Rect&) override {}
    void PopClip() override {}
    void Present() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
};

TEST_F(ParticleSystemTest, DrawsTintedQuadsOrSpritesThroughTheMapping) {
    SceneObject& object = _scene.CreateObject("Glow");
    object.GetTransform().SetPosition({1, -1, 0});
    ParticleSystem& system = AddSystem(object);
    system.SetStartSpeed({0.0f, 0.0f});
    system.SetStartSize({0.5f, 0.5f});
    system.SetStartColor(Color{1, 0.5f, 0, 1});
    system.SetColor(Color{1, 1, 1, 0.5f});
    system.Emit(1);
    // Ten pixels per unit around (50, 50), so the particle at (1, -1) lands on (60, 40).
    auto toScreen = [](const Vector3& world) { return Vector2{world.x * 10 + 50, world.y * 10 + 50}; };

    QuadRecordingBackend backend;
    system.DrawParticles(backend, toScreen, 10.0f, 0.5f);
    ASSERT_EQ(backend.quads.size(), 1u);
    EXPECT_FALSE(backend.quads[0].image);
    // The size of 0.5 units at 10 pixels per unit gives 5 pixels, and the quad is centred on (60,
    // 40), so it starts 2.5 lower on both axes.
    EXPECT_EQ(backend.quads[0].rect, (Rect{57.5f, 37.5f, 5, 5}));
    // The particle's colour, the system's colour and the opacity passed to the draw call are
    // multiplied: alpha is 1 * 0.5 * 0.5 = 0.25.
    EXPECT_EQ(backend.quads[0].color, (Color{1, 0.5f, 0, 0.25f}));

    system.SetSprite("sparkle.png");
    // Without the last argument the opacity is full, so alpha is now 0.5. Drawing twice shows that
    // the texture is kept between draws.
    system.DrawParticles(backend, toScreen, 10.0f);
    system.DrawParticles(backend, toScreen, 10.0f);
    ASSERT_EQ(backend.quads.size(), 3u);
    EXPECT_TRUE(backend.quads[2].image);
    EXPECT_EQ(backend.quads[2].color, (Color{1, 0.5f, 0, 0.5f}));
    EXPECT_EQ(backend.loaded, (std::vector<std::string>{"sparkle.png"})) << "loaded once";

    system.SetSprite("missing.png");
    system.DrawParticles(backend, toScreen, 10.0f);
    EXPECT_EQ(backend.quads.size(), 3u) << "a sprite that did not load draws nothing";
}

TEST_F(ParticleSystemTest, PlayOnCreationCopiesAndTheOtherStopActions) {
    // The template is built outside the scene, so the manager does not update it. It also skips
    // the AddSystem helper, which leaves the automatic start at its default.
    SceneObject templateRoot("Puff");
    auto& original = templateRoot.AddComponent<ParticleSystem>();
    original.SetRateOverTime(0.0f);
    original.SetBursts({{0.0f, 2}});
    original.SetStartLifetime({0.25f, 0.25f});
    original.SetDuration(0.25f);
    original.SetStopAction(ParticleStopAction::Destroy);

    SceneObject& puff = SceneObject::Instantiate(templateRoot, _scene);
    auto& copy = *puff.GetComponent<ParticleSystem>();
    EXPECT_FALSE(copy.IsPlaying()) << "plays from its first update";
    Frames(1);
    EXPECT_EQ(copy.ParticleCount(), 2u);
    // The two particles live 0.25 s, or two frames, as long as the duration. When they are gone
    // the system stops and marks its object for destruction; the object can still be read because
    // the frame has not been ended.
    Frames(2);
    EXPECT_TRUE(puff.IsDestroyPending());
    EXPECT_FALSE(original.IsPlaying()) << "the template itself never plays";

    SceneObject& blink = _scene.CreateObject("Blink");
    ParticleSystem& disabling = AddSystem(blink);
    disabling.SetStopAction(ParticleStopAction::Disable);
    // With no rate and no bursts there are no particles to wait for, so the stop completes inside
    // Stop and the object is disabled without a frame being run.
    disabling.Play();
    disabling.Stop();
    EXPECT_FALSE(blink.ActiveSelf());
}

}  // namespace
}  // namespace Platform
