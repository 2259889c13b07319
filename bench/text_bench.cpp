#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/render/null_render_backend.h"
#include "platform/render/sdl_context.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sdl_window.h"

namespace {

using namespace Platform;

constexpr int LABELS_PER_FRAME = 24;
// Pixel sizes like those of the first level's texts, from its small print to its title.
constexpr std::array<float, 4> SIZES{15.0f, 24.0f, 36.0f, 60.0f};

// A frame of labels never seen before, as a scene's first frames and every new text show them: each is
// laid out (and, by a window's backend, rendered) anew. The labels take turns among `sizes` of the
// default font's sizes, one label after another, the most switching between sizes a frame can ask for.
void DrawNewLabels(IRenderBackend& backend, int sizes, int& serial) {
    backend.BeginFrame(Color{0.98f, 0.94f, 0.86f, 1.0f});
    TextStyle style;
    for (int i = 0; i < LABELS_PER_FRAME; ++i) {
        style.size = SIZES[static_cast<std::size_t>(i % sizes)];
        const std::string text = "Chopped tomato and onion soup " + std::to_string(serial++);
        backend.DrawText(text, Rect{10.0f, 20.0f * static_cast<float>(i), 400.0f, 200.0f}, style);
    }
    backend.Present();
}

void BM_TextNewLabels_Null(benchmark::State& state) {
    NullRenderBackend backend(NullRenderSettings{PANTRYLAB_CONTENT_DIR});
    int serial = 0;
    for (auto _ : state) {
        DrawNewLabels(backend, static_cast<int>(state.range(0)), serial);
    }
}
BENCHMARK(BM_TextNewLabels_Null)->ArgName("sizes")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// Wall time, since the drawing is not all on this thread.
void BM_TextNewLabels_Sdl(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const SdlContext context;
    SdlWindow window(context, WindowSettings{});
    SdlRenderBackend backend(window, SdlRenderSettings{PANTRYLAB_CONTENT_DIR, false});
    int serial = 0;
    for (auto _ : state) {
        DrawNewLabels(backend, static_cast<int>(state.range(0)), serial);
    }
}
BENCHMARK(BM_TextNewLabels_Sdl)
    ->ArgName("sizes")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
