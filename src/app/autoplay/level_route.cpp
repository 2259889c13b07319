/*
 * Plans from the catalog which dishes to cook in a level, without touching the running game.
 * PlanLevelRoute drops the goals already reached, puts a deliberate trash cook first and then
 * turns the planner's recipe ids into cooks with a tool and ingredients. FindTrashCombination
 * finds that trash cook by trying small sets until one matches no recipe.
 * RepeatFirstIntermediateCook works on a finished route and changes it in place.
 */
#include "app/autoplay/level_route.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "game/settings/level_planner.h"

namespace Game::Autoplay {
namespace {

// Counts only the items beside the tool, so the largest set looked up holds five ids.
constexpr std::size_t ROUTE_MAX_TABLE_INGREDIENTS = 4;

// Calls `visit` with every combination of `count` items of `pool`, in lexicographic order of
// positions, until it returns true; returns whether one did.
bool VisitRouteCombinations(const std::vector<std::string>& pool, std::size_t count,
                            const std::function<bool(const std::vector<std::string>&)>& visit) {
    // `count` must not exceed the pool's size: the positions start as 0, 1, 2 and so on, each an
    // index into the pool, and the limit below subtracts `count` from an unsigned size. The caller
    // keeps to this by capping its counts.
    std::vector<std::size_t> positions(count);
    for (std::size_t i = 0; i < count; ++i) {
        positions[i] = i;
    }
    while (true) {
        std::vector<std::string> chosen;
        chosen.reserve(count);
        for (std::size_t position : positions) {
            chosen.push_back(pool[position]);
        }
        if (visit(chosen)) {
            return true;
        }
        // Advance the rightmost position that still has room.
        std::size_t i = count;
        // Each position has its own highest value, which leaves room for those to its right.
        // Choosing 2 of 4, the limits are 2 and 3: from {0, 3} the second is full, so the first
        // moves to 1 and the second restarts beside it, giving {1, 2}.
        while (i > 0 && positions[i - 1] == pool.size() - count + (i - 1)) {
            --i;
        }
        // All positions are at their limits, so the last combination has been visited.
        if (i == 0) {
            return false;
        }
        ++positions[i - 1];
        // Restarting the positions to the right at the smallest values keeps them ascending, so no
        // set comes up twice in another order.
        for (std::size_t j = i; j < count; ++j) {
            positions[j] = positions[j - 1] + 1;
        }
    }
}

}  // namespace

std::vector<std::string> FindTrashCombination(const Settings::GameContent& content,
                                              const std::vector<std::string>& items) {
    std::vector<std::string> tools;
    std::vector<std::string> others;
    for (const std::string& id : items) {
        const Settings::IIngredient* item = content.ingredients.GetIngredient(id);
        // Ids the catalog does not know are left out, since they can be sorted neither as tool nor
        // as ingredient.
        if (item == nullptr) {
            continue;
        }
        std::vector<std::string>& kind = item->IsTool() ? tools : others;
        // An item listed twice is kept once, so a set never holds the same id twice. The order of
        // first appearance stays, which makes the result repeatable.
        if (std::find(kind.begin(), kind.end(), id) == kind.end()) {
            kind.push_back(id);
        }
    }
    const std::size_t largest = std::min(others.size(), ROUTE_MAX_TABLE_INGREDIENTS);
    // The size is the outer loop, so every tool is tried with one ingredient before any is tried
    // with two. With no tools or no other items nothing is tried and the result is empty.
    for (std::size_t count = 1; count <= largest; ++count) {
        for (const std::string& tool : tools) {
            std::vector<std::string> found;
            const bool any =
                VisitRouteCombinations(others, count, [&](const std::vector<std::string>& chosen) {
                    std::vector<std::string> ids = chosen;
                    ids.push_back(tool);
                    // False means "go on" to the visitor: a set that is a real recipe is no use
                    // here.
                    if (content.recipes.GetRecipeFor(std::span<const std::string>(ids)) != nullptr) {
                        return false;
                    }
                    found = std::move(ids);
                    return true;
                });
            if (any) {
                return found;
            }
        }
    }
    return {};
}

LevelRoute PlanLevelRoute(const Settings::GameContent& content, int levelNum,
                          std::span<const std::string> inventory, std::span<const std::string> reachedGoals) {
    const Settings::LevelSettings* level = content.levels.GetLevel(levelNum);
    if (level == nullptr) {
        throw std::invalid_argument("PlanLevelRoute: the catalog has no level " + std::to_string(levelNum) +
                                    " (it has " + std::to_string(content.levels.LevelsCount()) + ")");
    }
    return PlanLevelRoute(content, *level, levelNum, inventory, reachedGoals);
}

LevelRoute PlanLevelRoute(const Settings::GameContent& content, const Settings::LevelSettings& levelSettings,
                          int levelNum, std::span<const std::string> inventory,
                          std::span<const std::string> reachedGoals) {
    const Settings::LevelSettings* level = &levelSettings;
    LevelRoute route;
    route.levelNum = levelNum;

    // Sorts a flat list of ids into tool and ingredients. An id the catalog does not know lands
    // among the ingredients, and if several tools were listed the last would be kept.
    const auto split = [&content](const std::vector<std::string>& ids, const std::string& result,
                                  const std::string& recipeId) {
        PlannedCook cook;
        cook.recipeId = recipeId;
        cook.result = result;
        for (const std::string& id : ids) {
            const Settings::IIngredient* item = content.ingredients.GetIngredient(id);
            if (item != nullptr && item->IsTool()) {
                cook.tool = id;
            } else {
                cook.ingredients.push_back(id);
            }
        }
        return cook;
    };

    std::vector<std::string> openGoals;
    for (const std::string& goal : level->QuestResultIngredients()) {
        if (std::find(reachedGoals.begin(), reachedGoals.end(), goal) == reachedGoals.end()) {
            openGoals.push_back(goal);
        }
    }
    // Returns before the trash search, so a finished level gets no cooks at all and withoutTrash
    // stays false.
    if (openGoals.empty()) {
        return route;
    }
    // Uses the level's start items even when an inventory was passed in; the inventory only
    // matters to the planner below.
    const std::vector<std::string> trash = FindTrashCombination(content, level->StartIngredientIds());
    if (trash.empty()) {
        route.withoutTrash = true;
    } else {
        // The empty recipe id is what makes IsTrash true for this cook.
        route.cooks.push_back(split(trash, std::string(Settings::Ingredients::TRASH_ID), ""));
    }

    const Settings::LevelPlanner planner(
        Settings::LevelPlanner::MovesFromCatalog(content.recipes, content.ingredients));
    // An empty inventory stands for "not given" and falls back to the start items. Only the open
    // goals are planned for.
    const Settings::LevelPlan plan = planner.Plan(
        inventory.empty() ? std::span<const std::string>(level->StartIngredientIds()) : inventory, openGoals);
    route.unreachableGoals = plan.unreachableGoals;
    for (const std::string& recipeId : plan.recipeIds) {
        const Settings::IRecipe* recipe = content.recipes.GetRecipe(recipeId);
        if (recipe != nullptr) {
            route.cooks.push_back(split(recipe->Ingredients(), recipe->ResultIngredient(), recipeId));
        }
    }
    return route;
}

bool RepeatFirstIntermediateCook(LevelRoute& route, const std::vector<std::string>& goals) {
    // Trash has to be skipped by name of its kind, because it stands first in the route and its
    // result would otherwise pass as an intermediate one.
    const auto intermediate =
        std::find_if(route.cooks.begin(), route.cooks.end(), [&goals](const PlannedCook& cook) {
            return !cook.IsTrash() && std::find(goals.begin(), goals.end(), cook.result) == goals.end();
        });
    if (intermediate == route.cooks.end()) {
        return false;
    }
    // Copied before the insert, which shifts the later cooks and may move the whole vector. With
    // goal B, a route of trash, A, B becomes trash, A, A, B.
    const PlannedCook repeat = *intermediate;
    route.cooks.insert(std::next(intermediate), repeat);
    return true;
}

}  // namespace Game::Autoplay
