/*
 * Implements recipe identity as two tests that work as a pair: an order-independent hash of the
 * ingredient ids and a count-and-membership check. The hash narrows the candidates cheaply, and
 * ConsistsOf then confirms the ids themselves, because different lists can share a hash. The
 * public overloads for owned strings and string views forward to one template each, so both kinds
 * of list follow the same rule.
 */
#include "game/settings/recipe.h"

#include <stdexcept>
#include <utility>

namespace Game::Settings {
namespace {

// Tests count and membership only, so given {a, a} passes against {a, b}; comparing hashes as well
// tells these apart, since a repeated id cancels itself to 0 while a and b with different hashes
// do not.
template <typename Id>
bool ConsistsOfIds(const std::vector<std::string>& own, std::span<const Id> given) {
    if (given.size() != own.size()) {
        return false;
    }
    for (const Id& id : given) {
        bool found = false;
        for (const std::string& candidate : own) {
            if (candidate == id) {
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

template <typename Id>
std::size_t XorOfHashes(std::span<const Id> ids) {
    std::size_t hash = 0;
    for (const Id& id : ids) {
        hash ^= HashId(id);
    }
    return hash;
}

}  // namespace

Recipe::Recipe(std::string id, std::vector<std::string> ingredients, std::string resultIngredient,
               std::string description, float cookingTime)
    : _id(std::move(id)),
      _ingredients(std::move(ingredients)),
      _resultIngredient(std::move(resultIngredient)),
      _description(std::move(description)),
      _cookingTime(cookingTime) {}

Recipe::Recipe(std::span<const IIngredient* const> ingredients) {
    _ingredients.reserve(ingredients.size());
    for (const IIngredient* ingredient : ingredients) {
        if (ingredient == nullptr) {
            throw std::invalid_argument(
                "Recipe: the ingredient list holds a nullptr; pass only real ingredients");
        }
        _ingredients.push_back(ingredient->Id());
    }
}

Recipe::Recipe(std::vector<std::string> ingredientIds) : _ingredients(std::move(ingredientIds)) {}

// Only an exact zero is replaced, so an id-less combination, whose field keeps its 0 initializer,
// reads as 2 seconds.
float Recipe::CookingTime() const {
    return _cookingTime == 0.0f ? DEFAULT_COOKING_TIME : _cookingTime;
}

std::size_t Recipe::GetHashCode() const {
    return GetHashForList(std::span<const std::string>(_ingredients));
}

bool Recipe::Equals(const IRecipe* other) const {
    if (other == nullptr) {
        return false;
    }
    // Without the empty check, any two id-less combinations would match on their empty ids.
    // Differing ids do not settle it: the ingredients still decide.
    if (!_id.empty() && _id == other->Id()) {
        return true;
    }
    return ConsistsOf(std::span<const std::string>(other->Ingredients()));
}

bool Recipe::ConsistsOf(std::span<const std::string> ingredientIds) const {
    return ConsistsOfIds(_ingredients, ingredientIds);
}

bool Recipe::ConsistsOf(std::span<const std::string_view> ingredientIds) const {
    return ConsistsOfIds(_ingredients, ingredientIds);
}

std::size_t Recipe::GetHashForList(std::span<const std::string> ids) {
    return XorOfHashes(ids);
}

std::size_t Recipe::GetHashForList(std::span<const std::string_view> ids) {
    return XorOfHashes(ids);
}

std::size_t Recipe::GetHashForList(std::span<const IIngredient* const> ingredients) {
    std::size_t hash = 0;
    for (const IIngredient* ingredient : ingredients) {
        if (ingredient == nullptr) {
            throw std::invalid_argument(
                "Recipe::GetHashForList: the list holds a nullptr; pass only real ingredients");
        }
        hash ^= ingredient->GetHashCode();
    }
    return hash;
}

}  // namespace Game::Settings
