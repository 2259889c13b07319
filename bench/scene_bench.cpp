#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/scene/scene_manager.h"

namespace {

class Counter : public Platform::CopyableComponent<Counter> {
public:
    int ticks = 0;

protected:
    void Update(float /*deltaTime*/) override { ++ticks; }
};

// One steady frame (update, late update, end of frame) of a scene of N objects with a trivial component,
// laid out as rows of ten under a root.
void BM_SceneFrame(benchmark::State& state) {
    Platform::SceneManager manager;
    Platform::Scene& scene = manager.CreateScene("Bench");
    Platform::SceneObject& root = scene.CreateObject("Root");
    auto objects = static_cast<int>(state.range(0));
    Platform::SceneObject* row = nullptr;
    for (int i = 0; i < objects; ++i) {
        if (i % 10 == 0) {
            row = &root.AddChild("Row");
        }
        row->AddChild("Cell").AddComponent<Counter>();
    }
    manager.Update(1.0f / 60.0f);  // the Start hooks
    manager.EndOfFrame();

    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        manager.Update(1.0f / 60.0f);
        manager.LateUpdate(1.0f / 60.0f);
        manager.EndOfFrame();
    }
    allocations.Report();
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_SceneFrame)->Arg(500);

}  // namespace
