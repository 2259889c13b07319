#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/settings/ingredient.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipe.h"
#include "game/settings/recipes.h"

namespace Game::CookingSystem {

// What cooking a set of ingredients gives: the result ingredient (nullptr when a recipe's result is
// missing from the catalog, or when nothing was cooked) and the recipe (nullptr for trash).
struct CookingOutcome {
    const Settings::IIngredient* Result = nullptr;
    const Settings::IRecipe* Recipe = nullptr;

    bool operator==(const CookingOutcome&) const = default;
};

// The stateless cooking rule: a recipe's result ingredient, or the trash ingredient when no recipe
// matches. Reuses its scratch lists, so it allocates nothing once warm and is not re-entrant.
class CookingService {
public:
    CookingService(const Settings::Recipes& recipes, const Settings::Ingredients& ingredients);
    CookingService(const CookingService&) = delete;
    CookingService& operator=(const CookingService&) = delete;

    // (nullptr, nullptr) for an empty list; otherwise the outcome of the recipe the ingredients
    // (tool included, none nullptr) match. The list may be the caller's own scratch buffer.
    CookingOutcome TryCook(std::span<const Settings::IIngredient* const> ingredients);
    // The outcome of the recipe these ingredient ids match.
    CookingOutcome TryCook(std::span<const std::string> ingredientIds);
    // (the recipe's result ingredient, recipe) for a recipe; (trash, nullptr) for nullptr.
    CookingOutcome TryCook_Inner(const Settings::IRecipe* recipe) const;

private:
    const Settings::Recipes& _recipes;
    const Settings::Ingredients& _ingredients;
    std::vector<std::string> _ingredientIdsBuffer;
    std::vector<const Settings::IIngredient*> _ingredientsBuffer;
};

}  // namespace Game::CookingSystem
