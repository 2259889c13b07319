/*
 * Measures two costs of the tween manager: a frame in which many tweens are all still running, and
 * the whole life of one short tween from creation to completion. Both benchmarks make scene
 * objects, hand their transforms to a manager and advance it with a fixed step of 1/60 s. The
 * setup stays out of the allocation figures, because the counter is made just before the timed
 * loop and reports just after it.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween_manager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Each object has its own heap allocation, so references to its transform stay valid when the
// vector grows or is moved.
std::vector<std::unique_ptr<Platform::SceneObject>> MakeObjects(int count) {
    std::vector<std::unique_ptr<Platform::SceneObject>> objects;
    for (int i = 0; i < count; ++i) {
        objects.push_back(std::make_unique<Platform::SceneObject>("Cell" + std::to_string(i)));
    }
    return objects;
}

// One frame of state.range(0) running tweens (moves, local moves and scales over a spread of curves)
// that never finish during the run.
void BM_TweenStepRunning(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto objects = MakeObjects(count);
    Platform::TweenManager tweens;
    // With 500 objects this makes 167 moves, 167 local moves and 166 scales. At 1/60 s a step, the
    // duration of 1e9 s would take 6e10 steps to run out.
    for (int i = 0; i < count; ++i) {
        Platform::Transform& transform = objects[static_cast<std::size_t>(i)]->GetTransform();
        Platform::Ease ease = Platform::ALL_EASES[static_cast<std::size_t>(i) % Platform::ALL_EASES.size()];
        Platform::Vector3 target{static_cast<float>(i), 100.0f, 0.0f};
        switch (i % 3) {
            case 0:
                tweens.Move(transform, target, 1e9f, ease);
                break;
            case 1:
                tweens.MoveLocal(transform, target, 1e9f, ease);
                break;
            default:
                tweens.Scale(transform, Platform::Vector3{2.0f}, 1e9f, ease);
                break;
        }
    }
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        tweens.Step(FRAME);
        benchmark::DoNotOptimize(objects.front()->GetTransform().LocalPosition());
    }
    allocations.Report();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenStepRunning)->Arg(500);

// A whole 0.25 s flight: made with a completion callback, stepped for its 15 frames, freed.
void BM_TweenFlight(benchmark::State& state) {
    auto objects = MakeObjects(1);
    Platform::Transform& transform = objects.front()->GetTransform();
    Platform::TweenManager tweens;
    int completions = 0;
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        tweens.Move(transform, Platform::Vector3{1.0f}, 0.25f).OnComplete([&completions] { ++completions; });
        // 15 steps of 1/60 s add up to the 0.25 s of the flight.
        for (int frame = 0; frame < 15; ++frame) {
            tweens.Step(FRAME);
        }
        // Back to the start, or each later flight would have no distance to cover.
        transform.SetPosition(Platform::Vector3{0.0f});
    }
    allocations.Report();
    // One completion is due per iteration; any other total turns the result into an error.
    if (completions != static_cast<int>(state.iterations())) {
        state.SkipWithError("a flight did not complete in 15 frames");
    }
}
BENCHMARK(BM_TweenFlight);

}  // namespace
