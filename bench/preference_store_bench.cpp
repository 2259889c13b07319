#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/services/analytics_queue.h"
#include "platform/storage/sqlite_preference_store.h"

namespace {

// Each iteration is one frame that changes `keys` ints and ends: the cost the frame loop pays for
// a frame with writes.
void BM_SqlitePreferenceStoreFrameWrites(benchmark::State& state) {
    const auto keyCount = static_cast<int>(state.range(0));
    std::filesystem::path directory =
        std::filesystem::temp_directory_path() /
        ("pantrylab-prefs-bench-" + std::to_string(::getpid()) + "-" + std::to_string(keyCount));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    {
        auto store = Platform::SqlitePreferenceStore::Open(directory / "prefs.db");
        std::vector<std::string> keys;
        for (int index = 0; index < keyCount; ++index) {
            keys.push_back("key" + std::to_string(index));
        }
        int frame = 0;
        Bench::AllocationsPerOp allocations(state);
        for (auto _ : state) {
            ++frame;
            for (const std::string& key : keys) {
                store->SetInt(key, frame);
            }
            store->EndFrame();
        }
        allocations.Report();
        state.SetItemsProcessed(state.iterations() * keyCount);
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_SqlitePreferenceStoreFrameWrites)->Arg(1)->Arg(100);

// Each iteration creates both of a new installation's databases in an empty folder, the way the first
// start does (the preference store on the start path, the analytics queue beside it), and closes them as
// the game's shutdown does: with the preference store flushed.
void BM_FreshStoresOpenAndClose(benchmark::State& state) {
    std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                      ("pantrylab-fresh-stores-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        state.ResumeTiming();
        auto store = Platform::SqlitePreferenceStore::Open(directory / "prefs.db");
        auto queue = Platform::AnalyticsQueue::Open(directory / Platform::AnalyticsQueue::FILE_NAME, 10'000);
        store->SetInt("currentLevelIndex", 1);
        benchmark::DoNotOptimize(store->Flush());
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_FreshStoresOpenAndClose)->Unit(benchmark::kMillisecond);

}  // namespace
