#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"

namespace Game::Settings {

// One recipe the player can cook: with every id of needs in the inventory, cooking adds result.
struct CookMove {
    std::string recipeId;
    std::vector<std::string> needs;
    std::string result;
};

struct LevelPlan {
    bool solvable = false;
    // recipeIds is a shortest plan; otherwise it is a valid plan whose length is an upper bound.
    bool exact = false;
    // The recipes to cook, in an order in which each can be cooked.
    std::vector<std::string> recipeIds;
    // Goals that no sequence of cooks reaches from the start items.
    std::vector<std::string> unreachableGoals;

    std::size_t Cooks() const { return recipeIds.size(); }
};

// Plans a level: which recipes to cook, from the start items, so that every goal is cooked at least once.
// Inventory items are never used up, so a level is solvable exactly when forward chaining reaches every
// goal. The shortest plan comes from a breadth-first search over inventory sets, limited to the recipes
// that can lead to a goal; past the state limit the plan from forward chaining is returned as an upper
// bound.
class LevelPlanner {
public:
    static constexpr std::size_t DEFAULT_MAX_STATES = 200000;

    explicit LevelPlanner(std::vector<CookMove> moves, std::size_t maxStates = DEFAULT_MAX_STATES);

    // The moves the cooking table can really make with this catalog: recipes with exactly one tool and
    // one to four other distinct ingredients of the table, found by the lookup for their own ingredients
    // (so not hidden by an earlier recipe of the same set), with a result in the table. `recipes` must be
    // initialised.
    static std::vector<CookMove> MovesFromCatalog(const Recipes& recipes, const Ingredients& ingredients);

    // A plan that cooks every goal (a goal already among the start items must be cooked too, since a goal
    // counts when a recipe producing it is used).
    LevelPlan Plan(std::span<const std::string> startIds, std::span<const std::string> goalIds) const;

private:
    std::vector<CookMove> _moves;
    std::size_t _maxStates = DEFAULT_MAX_STATES;
};

}  // namespace Game::Settings
