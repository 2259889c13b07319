/*
 * Turns a set of ingredients into an outcome by looking up the matching recipe and then its result
 * ingredient, with trash when the lookup finds nothing. Both TryCook overloads copy their input
 * into member buffers and end in TryCook_Inner, so one place decides between result and trash.
 */
#include "game/cooking/cooking_service.h"

namespace Game::CookingSystem {

using Settings::IIngredient;
using Settings::IRecipe;

CookingService::CookingService(const Settings::Recipes& recipes, const Settings::Ingredients& ingredients)
    : _recipes(recipes), _ingredients(ingredients) {}

CookingOutcome CookingService::TryCook(std::span<const IIngredient* const> ingredients) {
    // Without this exit an empty list would go on to the recipe lookup and could come out as
    // trash.
    if (ingredients.empty()) {
        return {};
    }
    _ingredientsBuffer.assign(ingredients.begin(), ingredients.end());
    return TryCook_Inner(_recipes.GetRecipeFor(std::span<const IIngredient* const>(_ingredientsBuffer)));
}

CookingOutcome CookingService::TryCook(std::span<const std::string> ingredientIds) {
    // Assigning into the strings already in the buffer reuses their storage.
    _ingredientIdsBuffer.resize(ingredientIds.size());
    for (std::size_t i = 0; i < ingredientIds.size(); ++i) {
        _ingredientIdsBuffer[i].assign(ingredientIds[i]);
    }
    return TryCook_Inner(_recipes.GetRecipeFor(std::span<const std::string>(_ingredientIdsBuffer)));
}

CookingOutcome CookingService::TryCook_Inner(const IRecipe* recipe) const {
    if (recipe == nullptr) {
        return CookingOutcome{_ingredients.Trash(), nullptr};
    }
    return CookingOutcome{_ingredients.GetIngredient(recipe->ResultIngredient()), recipe};
}

}  // namespace Game::CookingSystem
