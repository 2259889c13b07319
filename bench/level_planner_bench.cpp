// The hint's question on a live inventory: the next cook of a shortest plan toward the goals not yet
// cooked, on a catalog of over 3,000 recipes (renamed copies of the shipped catalog's cookable recipes),
// asked at the start of the level that needs the most cooks and halfway through it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/settings/content_loader.h"
#include "game/settings/level_planner.h"
#include "scaled_content.h"

namespace {

using Game::Settings::CookMove;
using Game::Settings::LevelPlan;
using Game::Settings::LevelPlanner;

constexpr std::size_t MIN_RECIPES = 3000;

struct HintCase {
    LevelPlanner planner;
    std::vector<std::string> start;
    std::vector<std::string> goals;
    std::vector<std::string> halfway;  // the start items and the first half of a shortest plan's results
};

HintCase MakeCase() {
    Game::Settings::GameContent content = Game::Settings::ContentLoader::Load(PANTRYLAB_CONTENT_DIR);
    content.ingredients.Initialize();
    content.recipes.Initialize();
    const std::vector<CookMove> shipped =
        LevelPlanner::MovesFromCatalog(content.recipes, content.ingredients);
    std::vector<CookMove> moves;
    const std::size_t copies = (MIN_RECIPES + shipped.size() - 1) / shipped.size();
    for (std::size_t copy = 0; copy < copies; ++copy) {
        const std::string suffix = copy == 0 ? "" : "_" + std::to_string(copy);
        for (CookMove move : shipped) {
            move.recipeId += suffix;
            move.result += suffix;
            for (std::string& need : move.needs) {
                need += suffix;
            }
            moves.push_back(std::move(move));
        }
    }
    // The level with the longest plan, in the last copy.
    const int hardest = BenchContent::FullestLevel(content);
    const std::string suffix = copies == 1 ? "" : "_" + std::to_string(copies - 1);
    HintCase hint{LevelPlanner(std::move(moves)), {}, {}, {}};
    for (const std::string& id : content.levels.GetLevel(hardest)->StartIngredientIds()) {
        hint.start.push_back(id + suffix);
    }
    for (const std::string& id : content.levels.GetLevel(hardest)->QuestResultIngredients()) {
        hint.goals.push_back(id + suffix);
    }
    const LevelPlan plan = hint.planner.Plan(hint.start, hint.goals);
    hint.halfway = hint.start;
    for (std::size_t i = 0; i < plan.Cooks() / 2; ++i) {
        const auto move = std::find_if(hint.planner.Moves().begin(), hint.planner.Moves().end(),
                                       [&](const CookMove& m) { return m.recipeId == plan.recipeIds[i]; });
        hint.halfway.push_back(move->result);
    }
    return hint;
}

void BM_NextCookOnALiveInventory(benchmark::State& state) {
    static const HintCase hint = MakeCase();
    const std::vector<std::string>& inventory = state.range(0) == 0 ? hint.start : hint.halfway;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hint.planner.NextCook(inventory, hint.goals));
    }
    state.counters["recipes"] = static_cast<double>(hint.planner.Moves().size());
    state.SetLabel(state.range(0) == 0 ? "level start" : "halfway");
}
BENCHMARK(BM_NextCookOnALiveInventory)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
