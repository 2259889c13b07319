/*
 * Checks that the planner finds the fewest cooks that make a set of goals from the start items,
 * and says which goals are out of reach. Most tests share one small recipe graph in which two
 * goals can use the same intermediate item. Plans are replayed cook by cook rather than compared
 * with a fixed list where several orders are equally good. The same graph also drives the hint for
 * the next cook and the check that one planner can serve several calls. The last test covers how
 * catalog recipes are filtered into moves.
 */
#include "game/settings/level_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Game::Settings {
namespace {

using IdList = std::vector<std::string>;

// Replays a plan: every recipe must be cookable when its turn comes, and every goal must be cooked.
bool PlanWorks(const std::vector<CookMove>& moves, const IdList& start, const IdList& goals,
               const LevelPlan& plan) {
    // Cooking only adds to the inventory: what a recipe needs is not used up, so one tool serves
    // the whole plan.
    std::set<std::string> inventory(start.begin(), start.end());
    // Kept apart from the inventory so that a goal among the start items does not count until some
    // recipe in the plan has made it.
    std::set<std::string> cooked;
    for (const std::string& id : plan.recipeIds) {
        auto move =
            std::find_if(moves.begin(), moves.end(), [&](const CookMove& m) { return m.recipeId == id; });
        // An id that belongs to no move fails the plan, just as a missing need does.
        if (move == moves.end() ||
            !std::all_of(move->needs.begin(), move->needs.end(),
                         [&](const std::string& need) { return inventory.count(need) > 0; })) {
            return false;
        }
        inventory.insert(move->result);
        cooked.insert(move->result);
    }
    return std::all_of(goals.begin(), goals.end(),
                       [&](const std::string& goal) { return cooked.count(goal) > 0; });
}

// The first way to each goal is not the cheapest overall: g1 via a (one step) looks best, but c is
// needed for g2 anyway, and g1 via c then costs a single extra cook.
const std::vector<CookMove> SHARED_INTERMEDIATE = {
    {"make_a", {"x", "tool"}, "a"},       {"g1_from_a", {"a", "tool"}, "g1"},
    {"make_b", {"x", "tool"}, "b"},       {"make_c", {"b", "tool"}, "c"},
    {"g1_from_c", {"c", "tool"}, "g1"},   {"g2_from_c", {"c", "y", "tool"}, "g2"},
    {"useless", {"x", "y", "tool"}, "z"},
};

TEST(LevelPlanner, FindsTheShortestPlanAndFallsBackToAnUpperBoundPastTheStateLimit) {
    const IdList start = {"x", "y", "tool"};
    const IdList goals = {"g1", "g2"};

    const LevelPlan exact = LevelPlanner(SHARED_INTERMEDIATE).Plan(start, goals);
    ASSERT_TRUE(exact.solvable);
    EXPECT_TRUE(exact.exact);
    // The four cooks are make_b, make_c, g1_from_c and g2_from_c.
    EXPECT_EQ(exact.Cooks(), 4u);
    EXPECT_TRUE(PlanWorks(SHARED_INTERMEDIATE, start, goals, exact));

    // The second argument is the state limit. With only 2 states the search gives up and the plan
    // is merely an upper bound: make_a and g1_from_a for g1, then make_b, make_c and g2_from_c for
    // g2, five cooks in all.
    const LevelPlan bound = LevelPlanner(SHARED_INTERMEDIATE, 2).Plan(start, goals);
    ASSERT_TRUE(bound.solvable);
    EXPECT_FALSE(bound.exact);
    EXPECT_EQ(bound.Cooks(), 5u);
    EXPECT_TRUE(PlanWorks(SHARED_INTERMEDIATE, start, goals, bound));
}

TEST(LevelPlanner, AGoalAlreadyInTheStartItemsMustStillBeCooked) {
    const std::vector<CookMove> moves = {{"make_a", {"x", "tool"}, "a"}};
    const LevelPlan plan = LevelPlanner(moves).Plan(IdList{"x", "a", "tool"}, IdList{"a"});
    ASSERT_TRUE(plan.solvable);
    EXPECT_EQ(plan.recipeIds, IdList{"make_a"});
}

TEST(LevelPlanner, NamesTheGoalsThatCannotBeReached) {
    const LevelPlan plan =
        LevelPlanner(SHARED_INTERMEDIATE).Plan(IdList{"x", "tool"}, IdList{"g1", "g2", "unknown"});
    EXPECT_FALSE(plan.solvable);
    // Unreachable goals keep the order in which they were asked for. g1 is absent because x and
    // tool are enough to make it through a.
    EXPECT_EQ(plan.unreachableGoals, (IdList{"g2", "unknown"}));  // g2 needs y
}

// A hint follows the next cook of a shortest plan from the live inventory: cooking each in turn
// completes the goals in as many cooks as the shortest plan from the start.
TEST(LevelPlanner, NextCookFromTheLiveInventoryFollowsAShortestPlan) {
    const LevelPlanner planner(SHARED_INTERMEDIATE);
    IdList inventory = {"x", "y", "tool"};
    IdList unfinished = {"g1", "g2"};
    std::size_t cooks = 0;
    while (const CookMove* next = planner.NextCook(inventory, unfinished)) {
        ASSERT_TRUE(std::all_of(next->needs.begin(), next->needs.end(), [&](const std::string& need) {
            return std::find(inventory.begin(), inventory.end(), need) != inventory.end();
        })) << next->recipeId;
        inventory.push_back(next->result);
        // Cooking an intermediate such as b removes nothing here; only a cooked goal shortens the
        // list. Once the list is empty NextCook returns null, which ends the loop.
        std::erase(unfinished, next->result);
        // The cap turns a hint that goes round in circles into a failure instead of an endless
        // loop.
        ASSERT_LE(++cooks, 10u);
    }
    EXPECT_TRUE(unfinished.empty());
    EXPECT_EQ(cooks, 4u);
    EXPECT_EQ(planner.NextCook(IdList{"x", "tool"}, IdList{"g2"}), nullptr);  // g2 needs y
    EXPECT_EQ(planner.NextCook(IdList{"x", "y", "tool"}, IdList{}), nullptr);
}

// Plans share scratch space; what one plan learnt must not leak into the next.
TEST(LevelPlanner, EachPlanStartsFromItsOwnItems) {
    const LevelPlanner planner(SHARED_INTERMEDIATE);
    const LevelPlan first = planner.Plan(IdList{"x", "y", "tool"}, IdList{"g1", "g2"});
    const LevelPlan without = planner.Plan(IdList{"x", "tool"}, IdList{"g1", "g2", "nowhere"});
    const LevelPlan again = planner.Plan(IdList{"x", "y", "tool"}, IdList{"g1", "g2"});
    EXPECT_EQ(again.recipeIds, first.recipeIds);
    EXPECT_EQ(again.reachableItems, first.reachableItems);
    EXPECT_EQ(without.unreachableGoals, (IdList{"g2", "nowhere"}));
    // Start items come first, then each new item in the order it becomes available: a and b from
    // the start items, then g1 and c. g1_from_c makes g1 a second time, so it adds a recipe below
    // but no item here.
    EXPECT_EQ(without.reachableItems, (IdList{"x", "tool", "a", "b", "g1", "c"}));
    EXPECT_EQ(without.cookableRecipeIds, (IdList{"make_a", "make_b", "g1_from_a", "make_c", "g1_from_c"}));
}

TEST(LevelPlanner, MovesFromCatalogKeepOnlyWhatTheTableCanCook) {
    std::vector<Ingredient> table;
    for (const char* id : {"egg", "milk", "out"}) {
        table.emplace_back(id);
    }
    table.emplace_back("pan", "Pan", true, "", "");
    table.emplace_back("pot", "Pot", true, "", "");
    Ingredients ingredients(std::move(table), Ingredient("trash"));
    // "fine" and "also_fine" have one tool, known ids and no repeats. The others each break one
    // rule: the same set as an earlier recipe, two tools, no tool, a repeated id, a result outside
    // the table, or an ingredient outside it.
    Recipes recipes({
        Recipe("fine", {"egg", "pan"}, "out", "", 0.0f),
        Recipe("same_set_later", {"pan", "egg"}, "out", "", 0.0f),
        Recipe("two_tools", {"egg", "pan", "pot"}, "out", "", 0.0f),
        Recipe("no_tool", {"egg", "milk"}, "out", "", 0.0f),
        Recipe("repeats", {"egg", "egg", "milk", "pan"}, "out", "", 0.0f),
        Recipe("unknown_result", {"milk", "pan"}, "nothing", "", 0.0f),
        Recipe("unknown_ingredient", {"milk", "salt", "pot"}, "out", "", 0.0f),
        Recipe("also_fine", {"egg", "milk", "pot"}, "out", "", 0.0f),
    });
    ingredients.Initialize();
    recipes.Initialize();
    std::vector<std::string> kept;
    for (const CookMove& move : LevelPlanner::MovesFromCatalog(recipes, ingredients)) {
        kept.push_back(move.recipeId);
    }
    EXPECT_EQ(kept, (IdList{"fine", "also_fine"}));
}

}  // namespace
}  // namespace Game::Settings
