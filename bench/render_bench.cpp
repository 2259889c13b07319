#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/sdl_context.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sdl_window.h"

namespace {

using namespace Platform;

constexpr int NODE_COUNT = 500;
constexpr int ICON_COUNT = 8;
constexpr int LABEL_COUNT = 60;
// Two lists of 125 cells (an icon and its label each), ten cells a row, filling a 540x960 output.
constexpr int COLUMNS = 10;
constexpr float CELL_WIDTH = 54.0f;
constexpr float CELL_HEIGHT = 36.0f;

// Icon-sized PNGs of our own in a temp folder, so the figure does not depend on the content.
class IconFolder {
public:
    IconFolder() {
        _root =
            std::filesystem::temp_directory_path() / ("pantrylab_render_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root);
        for (int i = 0; i < ICON_COUNT; ++i) {
            SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32));
            SDL_FillRect(surface.get(), nullptr,
                         SDL_MapRGBA(surface->format, static_cast<Uint8>(30 * i), 120,
                                     static_cast<Uint8>(255 - 30 * i), 255));
            const SDL_Rect hole{32, 32, 64, 64};
            SDL_FillRect(surface.get(), &hole, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
            _paths.push_back((_root / ("icon" + std::to_string(i) + ".png")).string());
            IMG_SavePNG(surface.get(), _paths.back().c_str());
        }
    }
    ~IconFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    const std::vector<std::string>& Paths() const { return _paths; }

private:
    std::filesystem::path _root;
    std::vector<std::string> _paths;
};

// A screen of UI: half images (some grey, some part-filled bars), half labels, inside two scrolled
// lists, drawn the way the canvas walks its tree each frame.
struct Scene {
    std::vector<TextureHandle> icons;
    std::vector<std::string> labels;

    Scene(IRenderBackend& backend, const IconFolder& folder) {
        for (const std::string& path : folder.Paths()) {
            icons.push_back(backend.LoadTexture(path));
        }
        for (int i = 0; i < LABEL_COUNT; ++i) {
            labels.push_back("Item " + std::to_string(i));
        }
    }

    void Draw(IRenderBackend& backend, int frame) const {
        const Vector2Int size = backend.OutputSize();
        backend.BeginFrame(Color{0.98f, 0.94f, 0.86f, 1.0f});
        TextStyle label;
        label.size = 12.0f;
        label.alignment = TextAlignment::Center;
        label.verticalAlignment = TextVerticalAlignment::Middle;
        // Each list scrolls by up to one row, so rows enter and leave the viewport at its edges.
        const float scroll = static_cast<float>(frame % static_cast<int>(CELL_HEIGHT));
        for (int list = 0; list < 2; ++list) {
            const Rect viewport{0.0f, static_cast<float>(list * size.y / 2), static_cast<float>(size.x),
                                static_cast<float>(size.y / 2)};
            backend.PushClip(viewport);
            for (int node = 0; node < NODE_COUNT / 4; ++node) {
                const float x = static_cast<float>(node % COLUMNS) * CELL_WIDTH;
                const float y = viewport.y + static_cast<float>(node / COLUMNS) * CELL_HEIGHT - scroll;
                const Rect cell{x + 2.0f, y + 2.0f, CELL_WIDTH - 4.0f, CELL_HEIGHT - 4.0f};
                ImageStyle style;
                style.greyscale = node % 7 == 0 ? 1.0f : 0.0f;
                if (node % 11 == 0) {
                    style.fill = FillMethod::Horizontal;
                    style.fillAmount = 0.6f;
                }
                backend.DrawImage(icons[static_cast<std::size_t>(node % ICON_COUNT)], cell, style);
                backend.DrawText(labels[static_cast<std::size_t>((node + list * 7) % LABEL_COUNT)], cell,
                                 label);
            }
            backend.PopClip();
        }
        backend.Present();
    }
};

void RunScene(benchmark::State& state, IRenderBackend& backend, const IconFolder& folder,
              const RenderStats& stats) {
    const Scene scene(backend, folder);
    int frame = 0;
    // Fills the caches (textures, grey copies, text), as the first frames of a scene do.
    while (frame < static_cast<int>(CELL_HEIGHT)) {
        scene.Draw(backend, frame++);
    }
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        scene.Draw(backend, frame++);
    }
    allocations.Report();
    state.counters["draw_calls"] = benchmark::Counter(stats.drawCalls);
    state.counters["culled"] = benchmark::Counter(stats.culled);
}

// Frame cost of 500 UI nodes with the headless backend: culling, clip stack and text layout lookups.
void BM_RenderFrame500Nodes_Null(benchmark::State& state) {
    const IconFolder folder;
    NullRenderBackend backend(NullRenderSettings{PANTRYLAB_CONTENT_DIR});
    RunScene(state, backend, folder, backend.Stats());
}
BENCHMARK(BM_RenderFrame500Nodes_Null)->Unit(benchmark::kMillisecond);

// The same frame through SDL into a 540x960 offscreen window (OpenGL on llvmpipe here), or with SDL's
// software renderer; wall time, since the drawing is not all on this thread.
void BM_RenderFrame500Nodes_Sdl(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const IconFolder folder;
    const SdlContext context;
    SdlWindow window(context, WindowSettings{});
    SdlRenderBackend backend(window, SdlRenderSettings{PANTRYLAB_CONTENT_DIR, state.range(0) != 0});
    state.SetLabel(backend.RendererName());
    RunScene(state, backend, folder, backend.Stats());
}
BENCHMARK(BM_RenderFrame500Nodes_Sdl)
    ->ArgName("software")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
