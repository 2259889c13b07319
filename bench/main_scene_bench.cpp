// The composed game at a level's scene, frame by frame, with the real services on a data folder of its
// own: the whole frame (input, updates, coroutines, tweens, drawing, end-of-frame work) with the headless
// null backend and with SDL's renderer on an offscreen window, idle and while a finger drags an item.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "alloc_counter.h"
#include "bare_sdl_frame/bare_quads.h"
#include "main_scene_run.h"
#include "platform/render/sdl_render_backend.h"

namespace {

using Bench::Describe;
using Bench::MainSceneRun;

// The drag frame's quads and the pixels they cover in the offscreen window, for the bare reference
// measured right after it.
Platform::RenderStats dragFrameStats;

void Measure(benchmark::State& state, MainSceneRun& run) {
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        run.Frame();
    }
    allocations.Report();
    const auto [drawCalls, backend] = Describe(run.Renderer());
    state.counters["draw_calls"] = drawCalls;
    if (auto* sdl = dynamic_cast<Platform::SdlRenderBackend*>(&run.Renderer())) {
        state.counters["texture_MiB"] = static_cast<double>(sdl->TextureBytes()) / (1024.0 * 1024.0);
        state.counters["quads"] = sdl->Stats().quads;
        state.counters["Mpx_filled"] = sdl->Stats().pixelsFilled / 1e6;
    }
    state.SetLabel(backend);
}

// A frame of the level's scene while nobody touches the screen. Once the level's inactivity delay (90 s
// of game time) has passed it asks for an interstitial: those few frames allocate (the request's log line
// and saved time, analytics, the new texts of the ad's countdown), so a long run reports a small fraction.
void BM_MainSceneIdleFrame(benchmark::State& state) {
    MainSceneRun run(state.range(0) != 0);
    if (std::string problem = run.ConfirmStart(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    Measure(state, run);
}
BENCHMARK(BM_MainSceneIdleFrame)
    ->ArgName("offscreen")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// A frame in which a finger holds an inventory item and sweeps it over the cooking table, the free cell
// following it.
void BM_MainSceneDragFrame(benchmark::State& state) {
    MainSceneRun run(state.range(0) != 0);
    std::string problem = run.ConfirmStart();
    if (problem.empty()) {
        problem = run.PickUpItem();
    }
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    Measure(state, run);
    if (!run.FreeCellShown()) {
        state.SkipWithError("the free cell stopped following the finger during the measurement");
    }
    if (state.range(0) != 0) {
        dragFrameStats = run.Renderer().Stats();
    }
}
// The CPU column is the whole process's: a GPU driver in software draws on threads of its own.
BENCHMARK(BM_MainSceneDragFrame)
    ->ArgName("offscreen")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The reference for the offscreen drag frame: SDL2 alone, in a window of the same size, drawing as many
// textured quads as that frame, covering as many pixels, blended and filtered like the game's, then
// presenting.
void BM_BareQuadsLikeTheDragFrame(benchmark::State& state) {
    if (dragFrameStats.quads == 0) {
        state.SkipWithError("runs after BM_MainSceneDragFrame/offscreen:1, whose frame it copies");
        return;
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const Platform::Vector2Int size = Game::GameApplicationSettings{}.windowSize;
    SDL_Window* window = SDL_CreateWindow("bare quads", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                          size.y, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Texture* texture =
        renderer != nullptr ? IMG_LoadTexture(renderer, PANTRYLAB_CONTENT_DIR "/icons/pot.png") : nullptr;
    if (texture == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        for (auto _ : state) {
            SDL_SetRenderDrawColor(renderer, 245, 232, 214, 255);
            SDL_RenderClear(renderer);
            BareSdl::DrawQuads(renderer, texture, dragFrameStats.quads, dragFrameStats.pixelsFilled);
            SDL_RenderPresent(renderer);
        }
        state.counters["quads"] = dragFrameStats.quads;
        state.counters["Mpx_filled"] = dragFrameStats.pixelsFilled / 1e6;
        SDL_DestroyTexture(texture);
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BareQuadsLikeTheDragFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// CPU time of the whole process (every thread, the graphics driver's included) over seconds of real time.
double ProcessCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The level's scene left alone in an offscreen window for two seconds of the real, paced loop at 60 Hz:
// the process's CPU per second of idling (what drains a phone's battery), the frames run and drawn
// per second, and the texture memory the renderer holds.
void BM_MainSceneIdleSecond(benchmark::State& state) {
    MainSceneRun run(true);
    if (std::string problem = run.ConfirmStart(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    constexpr double SECONDS = 2.0;
    double cpu = 0.0;
    std::int64_t frames = 0;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        const std::int64_t framesBefore = run.Engine().GetClock().FrameCount();
        const std::int64_t drawnBefore = run.Engine().FramesDrawn();
        run.RunPaced(SECONDS);
        cpu = ProcessCpuSeconds() - cpuBefore;
        frames = run.Engine().GetClock().FrameCount() - framesBefore;
        drawn = run.Engine().FramesDrawn() - drawnBefore;
    }
    state.counters["cpu_ms_per_s"] = cpu * 1000.0 / SECONDS;
    state.counters["frames_per_s"] = static_cast<double>(frames) / SECONDS;
    state.counters["drawn_per_s"] = static_cast<double>(drawn) / SECONDS;
    if (auto* sdl = dynamic_cast<Platform::SdlRenderBackend*>(&run.Renderer())) {
        state.counters["texture_MiB"] = static_cast<double>(sdl->TextureBytes()) / (1024.0 * 1024.0);
        state.SetLabel(sdl->RendererName());
    }
}
BENCHMARK(BM_MainSceneIdleSecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
