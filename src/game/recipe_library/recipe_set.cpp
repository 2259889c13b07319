/*
 * Keeps a hash index for duplicates and lookups beside a vector for order, and stores combinations
 * handed over by unique_ptr so that the raw pointers in both stay valid. A lookup by ingredient
 * list uses the transparent Hash and Equal, so it builds no recipe.
 */
#include "game/recipe_library/recipe_set.h"

#include <algorithm>
#include <stdexcept>

namespace Game::RecipeLibrarySystem {

using Settings::IIngredient;
using Settings::IRecipe;
using Settings::Recipe;

bool RecipeSet::Add(const IRecipe* recipe) {
    if (recipe == nullptr) {
        throw std::invalid_argument("RecipeSet::Add: the recipe is null; pass a recipe of the catalog");
    }
    // The index decides first: a duplicate leaves before _order is touched, so both hold the same
    // elements.
    if (!_index.insert(recipe).second) {
        return false;
    }
    _order.push_back(recipe);
    return true;
}

bool RecipeSet::Add(std::unique_ptr<Recipe> combination) {
    if (combination == nullptr) {
        throw std::invalid_argument("RecipeSet::Add: the combination is null; pass a recipe");
    }
    // On a duplicate the parameter still owns the combination and frees it on return.
    if (!Add(static_cast<const IRecipe*>(combination.get()))) {
        return false;
    }
    _owned.push_back(std::move(combination));
    return true;
}

bool RecipeSet::Contains(const IRecipe* recipe) const {
    return recipe != nullptr && _index.find(recipe) != _index.end();
}

bool RecipeSet::ContainsCombination(std::span<const IIngredient* const> ingredients) const {
    return _index.find(Combination{ingredients}) != _index.end();
}

// Must equal GetHashCode of a recipe with these ingredients; otherwise the lookup would miss an
// equal element.
std::size_t RecipeSet::Hash::operator()(const Combination& combination) const {
    return Recipe::GetHashForList(combination.ingredients);
}

// The id-less recipe built from the ingredients would compare by its ingredients: same count, and every
// listed id among the element's ingredients.
bool RecipeSet::Equal::operator()(const Combination& left, const IRecipe* right) const {
    const std::vector<std::string>& ids = right->Ingredients();
    if (ids.size() != left.ingredients.size()) {
        return false;
    }
    return std::all_of(left.ingredients.begin(), left.ingredients.end(),
                       [&ids](const IIngredient* ingredient) {
                           return std::find(ids.begin(), ids.end(), ingredient->Id()) != ids.end();
                       });
}

}  // namespace Game::RecipeLibrarySystem
