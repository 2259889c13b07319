/*
 * Builds free-play levels out of dishes the player has yet to discover. The constructor sorts the
 * catalog once into base ingredients, tools and reachable dishes; NextKitchen then reads those
 * lists without changing them, so the caller's set of known recipes is what moves it on. It picks
 * goals greedily, asking the planner again for each candidate set, and turns the accepted goals
 * and their tools into a LevelSettings.
 */
#include "game/misc/free_kitchen.h"

#include <algorithm>

namespace Game::Misc {

FreeKitchen::FreeKitchen(const Settings::LevelPlanner& planner, const Settings::Ingredients& ingredients)
    : _planner(planner), _ingredients(ingredients) {
    std::unordered_set<std::string> made;
    for (const Settings::CookMove& move : planner.Moves()) {
        made.insert(move.result);
    }
    std::vector<std::string> everything;
    for (const Settings::Ingredient* item : ingredients.All()) {
        if (item->IsTool()) {
            _tools.push_back(item->Id());
            everything.push_back(item->Id());
        } else if (!made.contains(item->Id())) {
            _baseIngredients.push_back(item->Id());
            everything.push_back(item->Id());
        }
    }
    // With no goals given, the plan serves only for its reachableItems: what can be cooked from
    // all base items and tools together.
    const Settings::LevelPlan reach = planner.Plan(everything, {});
    const std::unordered_set<std::string> reachable(reach.reachableItems.begin(), reach.reachableItems.end());
    for (const Settings::CookMove& move : planner.Moves()) {
        const Settings::IIngredient* result = ingredients.GetIngredient(move.result);
        if (result != nullptr && !result->IsTool() && reachable.contains(move.result) &&
            std::find(_dishes.begin(), _dishes.end(), move.result) == _dishes.end()) {
            _dishes.push_back(move.result);
        }
    }
}

std::optional<Settings::LevelSettings> FreeKitchen::NextKitchen(
    const std::unordered_set<std::string>& knownRecipeIds) const {
    // One known recipe is enough to count its result as discovered, even if other recipes for the
    // same dish are still unknown.
    std::unordered_set<std::string> discovered;
    for (const Settings::CookMove& move : _planner.Moves()) {
        if (knownRecipeIds.contains(move.recipeId)) {
            discovered.insert(move.result);
        }
    }
    std::vector<std::string> start = _baseIngredients;
    start.insert(start.end(), _tools.begin(), _tools.end());
    std::vector<std::string> goals;
    std::vector<std::string> tools;
    for (const std::string& dish : _dishes) {
        if (goals.size() == GOALS_AT_ONCE) {
            break;
        }
        if (discovered.contains(dish)) {
            continue;
        }
        // A goal joins only if the tools of the whole plan still fit the tool row.
        std::vector<std::string> candidate = goals;
        // The trial set is a copy, so a rejected dish leaves goals and tools as they were: if two
        // goals use four tools and a third dish would bring the plan to six, it is dropped and the
        // next dish is tried beside the same two.
        candidate.push_back(dish);
        const Settings::LevelPlan plan = _planner.Plan(start, candidate);
        std::vector<std::string> used;
        for (const Settings::CookMove& move : _planner.Moves()) {
            if (std::find(plan.recipeIds.begin(), plan.recipeIds.end(), move.recipeId) ==
                plan.recipeIds.end()) {
                continue;
            }
            for (const std::string& need : move.needs) {
                if (std::find(_tools.begin(), _tools.end(), need) != _tools.end() &&
                    std::find(used.begin(), used.end(), need) == used.end()) {
                    used.push_back(need);
                }
            }
        }
        if (plan.solvable && used.size() <= MAX_TOOLS) {
            goals = std::move(candidate);
            tools = std::move(used);
        }
    }
    if (goals.empty()) {
        return std::nullopt;
    }
    for (const std::string& tool : _tools) {
        if (tools.size() < MAX_TOOLS && std::find(tools.begin(), tools.end(), tool) == tools.end()) {
            tools.push_back(tool);
        }
    }
    // Walking _tools again puts the chosen tools in catalog order; the local list holds the needed
    // ones first and the fillers after them.
    std::vector<std::string> kitchen = _baseIngredients;
    for (const std::string& tool : _tools) {
        if (std::find(tools.begin(), tools.end(), tool) != tools.end()) {
            kitchen.push_back(tool);
        }
    }
    return Settings::LevelSettings(std::move(goals), std::move(kitchen));
}

}  // namespace Game::Misc
