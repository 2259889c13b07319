/*
 * Times storing and loading a player's known recipes with 10000 of them. A fixture owns the
 * services a library is built from, including one in-memory preference store shared by all
 * libraries it makes, so what one library writes on Dispose the next can read. Recipes become
 * known through events on the fixture's messenger.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "game/events/level_messenger.h"
#include "game/recipe_library/known_recipes_library.h"
#include "model_bench_catalog.h"
#include "platform/core/clock.h"
#include "platform/core/scheduler.h"
#include "platform/core/task_scope.h"
#include "platform/storage/memory_preference_store.h"

namespace {

using Game::RecipeLibrarySystem::KnownRecipesLibrary;

constexpr int KNOWN_RECIPES = 10000;

struct LibraryFixture {
    std::unique_ptr<Bench::ModelCatalog> catalog = Bench::ModelCatalog::Make(KNOWN_RECIPES);
    Platform::Clock clock;
    // Built from the clock above, as the task scope is from the scheduler, so the order of these
    // members matters.
    Platform::Scheduler scheduler{clock};
    Platform::TaskScope tasks{scheduler};
    Platform::MemoryPreferenceStore preferences;
    Game::Events::Level::LevelMessenger messenger;

    std::unique_ptr<KnownRecipesLibrary> MakeLibrary() {
        return std::make_unique<KnownRecipesLibrary>(messenger, catalog->recipes, catalog->ingredients,
                                                     catalog->settings, preferences, tasks);
    }
    // A library that knows every recipe of the catalog.
    std::unique_ptr<KnownRecipesLibrary> MakeFullLibrary() {
        // The library has to exist before the events are raised, since it learns the recipes by
        // hearing them.
        auto library = MakeLibrary();
        for (const auto* recipe : catalog->recipes.All()) {
            messenger.RaiseEvent(Game::Events::Level::RecipeUsedEvent(recipe));
        }
        return library;
    }
};

// Writing "knownRecipes" (and an empty "trashRecipes") at the end of a level.
void BM_SaveKnownRecipes(benchmark::State& state) {
    LibraryFixture fixture;
    auto library = fixture.MakeFullLibrary();
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        // One library is disposed repeatedly, so building it and raising 10000 events stay outside
        // the timing.
        library->Dispose();
    }
    allocations.Report();
    state.counters["stored_bytes"] =
        static_cast<double>(fixture.preferences.GetString(KnownRecipesLibrary::RecipesKey, "").size());
}

// Reading them back when the next level's scope is built.
void BM_LoadKnownRecipes(benchmark::State& state) {
    LibraryFixture fixture;
    // Fills the shared store; this temporary library is destroyed at the end of the statement,
    // before the timed ones are made.
    fixture.MakeFullLibrary()->Dispose();
    std::size_t loaded = 0;
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        // Construction and destruction both fall inside the timed body.
        auto library = fixture.MakeLibrary();
        loaded = library->KnownRecipes().Count();
        benchmark::DoNotOptimize(loaded);
    }
    allocations.Report();
    // A partial load would give a figure for less work, so anything but the full count marks the
    // run as failed.
    if (loaded != KNOWN_RECIPES) {
        state.SkipWithError("the library did not load every recipe");
    }
}

}  // namespace

BENCHMARK(BM_SaveKnownRecipes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadKnownRecipes)->Unit(benchmark::kMillisecond);
