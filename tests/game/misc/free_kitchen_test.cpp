/*
 * Plays the free kitchen with the bundled content until no kitchen is left. Each round passes the
 * known recipe ids to NextKitchen, plans the level it returns and adds the plan's recipes to the
 * known set, which moves the next round on. Afterwards the planner's moves are searched for dishes
 * that were neither a goal nor made on the way.
 */
#include "game/misc/free_kitchen.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "game/settings/content_loader.h"

namespace Game::Misc {
namespace {

TEST(FreeKitchen, GoalsAreTheUndiscoveredDishesThreeAtATimeUntilEveryOneIsDiscovered) {
    Settings::GameContent content = Settings::ContentLoader::Load(PANTRYLAB_CONTENT_DIR);
    content.ingredients.Initialize();
    content.recipes.Initialize();
    const Settings::LevelPlanner planner(
        Settings::LevelPlanner::MovesFromCatalog(content.recipes, content.ingredients));
    const FreeKitchen kitchen(planner, content.ingredients);

    // The player discovers the goals of each kitchen in turn, as its plan cooks them.
    std::unordered_set<std::string> known;
    // Holds ingredient ids, while known holds recipe ids; the two sets must not be mixed.
    std::unordered_set<std::string> goalsSeen;
    int kitchens = 0;
    while (const std::optional<Settings::LevelSettings> next = kitchen.NextKitchen(known)) {
        // An empty optional ends the loop. The cap stops it if known recipes no longer lead to an
        // end.
        ASSERT_LT(++kitchens, 400) << "the kitchens never end";
        const auto& goals = next->QuestResultIngredients();
        ASSERT_FALSE(goals.empty());
        ASSERT_LE(goals.size(), FreeKitchen::GOALS_AT_ONCE);
        int tools = 0;
        for (const std::string& id : next->StartIngredientIds()) {
            tools += content.ingredients.GetIngredient(id)->IsTool() ? 1 : 0;
        }
        // An exact count, not an upper limit: each kitchen comes with the full set of tools.
        EXPECT_EQ(tools, static_cast<int>(FreeKitchen::MAX_TOOLS));
        const Settings::LevelPlan plan = planner.Plan(next->StartIngredientIds(), goals);
        ASSERT_TRUE(plan.solvable);
        for (const std::string& goal : goals) {
            EXPECT_TRUE(goalsSeen.insert(goal).second) << goal << " came back after it was discovered";
        }
        // Takes in the recipes for intermediate dishes too, so a dish cooked on the way to a goal
        // may not become a goal itself.
        known.insert(plan.recipeIds.begin(), plan.recipeIds.end());
    }
    EXPECT_GT(kitchens, 10);
    // Every dish the base ingredients lead to was a goal once, or discovered on the way to one.
    for (const Settings::CookMove& move : planner.Moves()) {
        if (!content.ingredients.GetIngredient(move.result)->IsTool() && !goalsSeen.contains(move.result)) {
            bool madeOnTheWay = false;
            for (const Settings::CookMove& other : planner.Moves()) {
                // Several recipes can lead to the same dish, and one known recipe among them is
                // enough.
                madeOnTheWay =
                    madeOnTheWay || (other.result == move.result && known.contains(other.recipeId));
            }
            EXPECT_TRUE(madeOnTheWay) << move.result << " was never offered";
        }
    }
}

}  // namespace
}  // namespace Game::Misc
