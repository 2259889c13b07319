// The open cookbook on the real main scene with the bundled catalog (every recipe a dish, every other one
// discovered): a frame while the list scrolls steadily through every dish and back, and the frame that
// opens the window, with the headless null backend and with SDL's renderer on an offscreen window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "alloc_counter.h"
#include "game/settings/content_loader.h"
#include "game/ui/cookbook_window.h"
#include "game/ui/game_header.h"
#include "main_scene_run.h"

namespace {

using Bench::MainSceneRun;

// The list moves this fraction of its whole length per frame: about a row every eight frames.
constexpr float SCROLL_STEP = 1.0f / 600.0f;
// Frames of the level on screen, untouched, before the cookbook first opens: five seconds.
constexpr int LOOK_AT_LEVEL_FRAMES = 300;

std::string EveryOtherRecipe() {
    const Game::Settings::GameContent content = Game::Settings::ContentLoader::Load(PANTRYLAB_CONTENT_DIR);
    std::string known = "[";
    for (std::size_t i = 0; i < content.recipes.All().size(); i += 2) {
        known += (known.size() > 1 ? ",\"" : "\"") + content.recipes.All()[i]->Id() + "\"";
    }
    return known + "]";
}

// The game past its start window with the cookbook opened by a tap on the header's button; nullptr
// and a skipped benchmark when it did not open.
Game::Ui::CookbookWindow* OpenCookbook(benchmark::State& state, MainSceneRun& run) {
    std::string problem = run.ConfirmStart();
    const auto* header = run.Screen().Find<Game::Ui::GameHeader>();
    if (problem.empty() && (header == nullptr || header->CookbookButton() == nullptr)) {
        problem = "the scene has no header with a cookbook button";
    }
    if (problem.empty()) {
        problem = run.Tap(header->CookbookButton()->GetSceneObject());
    }
    auto* window = run.Screen().Find<Game::Ui::CookbookWindow>();
    if (problem.empty() && window == nullptr) {
        problem = "the header's button did not open the cookbook";
    }
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        return nullptr;
    }
    return window;
}

// Moves the list one step along a sweep from the top to the end and back.
class Sweep {
public:
    explicit Sweep(Platform::ScrollRect& scroll) : _scroll(scroll) {}
    void Step() {
        _position += _direction * SCROLL_STEP;
        if (_position <= 0.0f || _position >= 1.0f) {
            _position = std::fmin(std::fmax(_position, 0.0f), 1.0f);
            _direction = -_direction;
        }
        _scroll.StopMovement();
        _scroll.SetVerticalNormalizedPosition(_position);
    }
    bool BackAtTop() const { return _position >= 1.0f; }

private:
    Platform::ScrollRect& _scroll;
    float _position = 1.0f;
    float _direction = -1.0f;
};

void BM_CookbookScrollFrame(benchmark::State& state) {
    MainSceneRun run(state.range(0) != 0, EveryOtherRecipe());
    Game::Ui::CookbookWindow* window = OpenCookbook(state, run);
    if (window == nullptr) {
        return;
    }
    Sweep sweep(*window->Grid()->Scroll());
    // One sweep first: every tile shows its names once and every label and icon reaches the renderer.
    do {
        sweep.Step();
        run.Frame();
    } while (!sweep.BackAtTop());
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        sweep.Step();
        run.Frame();
    }
    allocations.Report();
    const auto [drawCalls, backend] = Bench::Describe(run.Renderer());
    state.counters["draw_calls"] = drawCalls;
    state.counters["tiles"] = static_cast<double>(window->Grid()->CellCount());
    state.counters["rows"] = static_cast<double>(window->Grid()->RowCount());
    state.SetLabel(backend);
}
BENCHMARK(BM_CookbookScrollFrame)
    ->ArgName("offscreen")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The frame in which the cookbook opens (the window shown, its grid filled and drawn), after it was
// closed again; the very first opening, which also makes the tiles, is reported as first_open_us. It
// comes after the player looked at the level for a few seconds, in which the pictures load ahead.
void BM_CookbookOpenFrame(benchmark::State& state) {
    MainSceneRun run(state.range(0) != 0, EveryOtherRecipe());
    if (std::string problem = run.ConfirmStart(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    auto* window = run.Screen().Find<Game::Ui::CookbookWindow>(true);
    if (window == nullptr) {
        state.SkipWithError("the scene has no cookbook");
        return;
    }
    for (int frame = 0; frame < LOOK_AT_LEVEL_FRAMES; ++frame) {
        run.Frame();
    }
    const auto firstStart = std::chrono::steady_clock::now();
    window->Open();
    run.Frame();
    const std::chrono::duration<double, std::micro> first = std::chrono::steady_clock::now() - firstStart;
    for (auto _ : state) {
        state.PauseTiming();
        window->Close();
        run.Frame();
        state.ResumeTiming();
        window->Open();
        run.Frame();
    }
    state.counters["first_open_us"] = first.count();
    state.SetLabel(Bench::Describe(run.Renderer()).second);
}
BENCHMARK(BM_CookbookOpenFrame)
    ->ArgName("offscreen")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
