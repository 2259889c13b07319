/*
 * Times one simulated and drawn frame of a particle fountain whose population has levelled off.
 * The system is configured and run untimed until it is full, then each iteration advances it by
 * 1/60 s and draws it into a backend that only counts.
 */
#include <benchmark/benchmark.h>

#include <span>
#include <string>

#include "alloc_counter.h"
#include "platform/particles/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/scene/scene_manager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Counts quads and draws nothing, so the figure is the particle system's own work.
class CountingBackend final : public Platform::IRenderBackend {
public:
    Platform::Vector2Int OutputSize() const override { return {1080, 1920}; }
    // Every path yields the same handle and no file is read, so the sprite below costs no disk
    // access.
    Platform::TextureHandle LoadTexture(std::string_view) override { return {1, 64, 64}; }
    void BeginFrame(const Platform::Color&) override {}
    void DrawImage(const Platform::TextureHandle&, const Platform::Rect&,
                   const Platform::ImageStyle&) override {
        ++quads;
    }
    void FillRect(const Platform::Rect&, const Platform::Color&) override { ++quads; }
    void DrawText(std::string_view, const Platform::Rect&, const Platform::TextStyle&) override {}
    Platform::Vector2 MeasureText(std::string_view, float, const Platform::TextStyle&) override { return {}; }
    void DrawLine(std::span<const Platform::Vector2>, float, const Platform::Color&) override {}
    void PushClip(const Platform::Rect&) override {}
    void PopClip() override {}
    void Present() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    // A running total over all frames; BeginFrame does not reset it.
    long long quads = 0;
};

// One frame of a looping fountain that keeps state.range(0) particles alive: simulate and draw.
void BM_ParticleFrame(benchmark::State& state) {
    const int alive = static_cast<int>(state.range(0));
    Platform::SceneManager manager;
    Platform::SceneObject& object = manager.CreateScene("Bench").CreateObject("Fountain");
    auto& system = object.AddComponent<Platform::ParticleSystem>();
    // Playback waits for the explicit Play below, once every setting is in place.
    system.SetPlayOnCreation(false);
    system.SetLoop(true);
    // A lifetime of exactly one second makes the emission rate equal the steady population: 200
    // particles a second, each living 1 s, keep about 200 alive.
    system.SetStartLifetime({1.0f, 1.0f});
    system.SetRateOverTime(static_cast<float>(alive));
    system.SetStartSpeed({100.0f, 300.0f});
    system.SetGravity({0.0f, -500.0f, 0.0f});
    system.SetColorOverLifetime(Platform::ParticleGradient(
        {{0.0f, Platform::Color{1, 1, 1, 1}}, {0.5f, Platform::Color{1, 0.8f, 0.2f, 1}}, {1, {1, 0, 0, 0}}}));
    system.SetSprite("fx/soft_dot.png");
    // Twice the expected population, 400 for 200, so the cap does not hold back emission.
    system.SetMaxParticles(alive * 2);
    system.Play();
    // 120 steps of 1/60 s are two seconds, twice the lifetime, so births and deaths balance before
    // timing starts.
    for (int i = 0; i < 120; ++i) {
        system.Simulate(FRAME);
    }
    CountingBackend backend;
    // Puts the world origin at the centre of the 1080x1920 output.
    auto toScreen = [](const Platform::Vector3& world) {
        return Platform::Vector2{world.x + 540, world.y + 960};
    };
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        system.Simulate(FRAME);
        system.DrawParticles(backend, toScreen, 1.0f);
    }
    allocations.Report();
    // Applies the count after the last frame to all iterations, which is close because the
    // population is steady.
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(system.ParticleCount()));
    state.counters["alive"] = static_cast<double>(system.ParticleCount());
}
BENCHMARK(BM_ParticleFrame)->Arg(200)->Arg(2000);

}  // namespace
