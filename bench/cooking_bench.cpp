/*
 * Times how long the cooking table takes to evaluate what lies on it, and how many allocations
 * that makes, for a small and a large generated catalog. Setup builds the library, service and
 * table around one shared messenger and catalog, marks every second recipe as used through events,
 * then fills the table for the chosen case. The timed loop only repeats the query on that
 * unchanged table, so setup cost stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "game/cooking/cooking_service.h"
#include "game/cooking/cooking_table.h"
#include "game/events/level_messenger.h"
#include "game/recipe_library/known_recipes_library.h"
#include "model_bench_catalog.h"
#include "platform/core/clock.h"
#include "platform/core/scheduler.h"
#include "platform/core/task_scope.h"
#include "platform/storage/memory_preference_store.h"

namespace {

using Game::CookingSystem::CookingService;
using Game::CookingSystem::CookingTable;
using Game::RecipeLibrarySystem::KnownRecipesLibrary;

// The table's preview, which the view asks for on every change of the table. Contents: a recipe
// already cooked (0), a recipe not yet cooked (1), a known trash combination (2).
void BM_CheckCooking(benchmark::State& state) {
    const int recipeCount = static_cast<int>(state.range(0));
    auto catalog = Bench::ModelCatalog::Make(recipeCount);
    // Each object is declared after those it is constructed from, so destruction in reverse order
    // removes the users first.
    Platform::Clock clock;
    Platform::Scheduler scheduler(clock);
    Platform::TaskScope tasks(scheduler);
    Platform::MemoryPreferenceStore preferences;
    Game::Events::Level::LevelMessenger messenger;
    KnownRecipesLibrary library(messenger, catalog->recipes, catalog->ingredients, catalog->settings,
                                preferences, tasks);
    CookingService service(catalog->recipes, catalog->ingredients);
    CookingTable table(library, catalog->recipes, catalog->ingredients, service, messenger, catalog->settings,
                       clock);
    // Raised only once the library exists, since an event sent earlier could not reach it. With
    // 100 recipes this announces 0, 2, ... 98 and leaves the odd ones uncooked.
    for (int i = 0; i < recipeCount; i += 2) {
        messenger.RaiseEvent(Game::Events::Level::RecipeUsedEvent(catalog->recipes.All()[i]));
    }
    const auto item = [&](int index) {
        return catalog->ingredients.GetIngredient("ingredient_" + std::to_string(index));
    };
    // Division binds tighter than the mask, which clears the lowest bit: 100 gives 50, and 102
    // would give 51, then 50.
    const int middle = recipeCount / 2 & ~1;  // an even recipe: known
    switch (state.range(1)) {
        case 0:
            table.PutIngredient(item(middle), 0);
            table.PutIngredient(item(middle + 1), 1);
            table.PutIngredient(item(middle + 2), 2);
            table.PutIngredient(catalog->ingredients.GetIngredient("tool_" + std::to_string(middle % 5)), 0);
            break;
        case 1:
            // Starting one higher selects an odd recipe, which the loop above skipped: for 100
            // recipes, ingredients 51, 52 and 53 with tool_1.
            table.PutIngredient(item(middle + 1), 0);
            table.PutIngredient(item(middle + 2), 1);
            table.PutIngredient(item(middle + 3), 2);
            table.PutIngredient(
                catalog->ingredients.GetIngredient("tool_" + std::to_string((middle + 1) % 5)), 0);
            break;
        default: {
            table.PutIngredient(item(middle), 0);
            table.PutIngredient(item(middle + 7), 1);
            table.PutIngredient(catalog->ingredients.GetIngredient("tool_0"), 0);
            // Must name exactly what was just put on the table, or the preview would not meet the
            // registered combination.
            const Game::Settings::IIngredient* trash[] = {item(middle), item(middle + 7),
                                                          catalog->ingredients.GetIngredient("tool_0")};
            library.AddTrashCombination(trash);
        }
    }
    benchmark::DoNotOptimize(table.CheckCooking());  // warms the scratch buffers
    // Created after the warm-up call, so its starting count already includes the setup and
    // first-call allocations.
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.CheckCooking());
    }
    allocations.Report();
    state.SetLabel(state.range(1) == 0 ? "known recipe" : state.range(1) == 1 ? "new recipe" : "known trash");
}

}  // namespace

// Six runs: each catalog size is paired with each of the three table contents.
BENCHMARK(BM_CheckCooking)->ArgsProduct({{100, 10000}, {0, 1, 2}});
