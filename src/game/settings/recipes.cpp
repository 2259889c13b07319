/*
 * Owns the recipes and answers lookups by id or by ingredient list. The constructor checks the
 * table and fills the id map, while Initialize builds a hash index that the ingredient lookups
 * need, so these throw until it has run. A lookup hashes its list, jumps to the entries with that
 * hash by binary search and confirms each with ConsistsOf; the first to pass wins.
 */
#include "game/settings/recipes.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Game::Settings {
namespace {

// The table holds four ingredients and a tool; a little headroom keeps odd callers allocation-free too.
constexpr std::size_t BUFFER_CAPACITY = 16;

}  // namespace

Recipes::Recipes(std::vector<Recipe> table) {
    // HashEntry stores list positions in 32 bits, so a larger table could not be indexed.
    if (table.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::invalid_argument("Recipes: too many recipes for one catalog");
    }
    _entries.reserve(table.size());
    _order.reserve(table.size());
    for (Recipe& recipe : table) {
        if (recipe.Id().empty()) {
            throw std::invalid_argument("Recipes: a recipe has an empty id; give every recipe an id");
        }
        // Each recipe gets its own heap object before its id is viewed as a map key: the key and
        // the raw pointers stay valid when the owning vector, or the whole catalog, is moved.
        auto owned = std::make_unique<Recipe>(std::move(recipe));
        const Recipe* entry = owned.get();
        if (!_recipeTable.emplace(std::string_view(entry->Id()), entry).second) {
            throw std::invalid_argument("Recipes: the id \"" + entry->Id() +
                                        "\" occurs twice; recipe ids must be unique");
        }
        _order.push_back(entry);
        _entries.push_back(std::move(owned));
    }
    _ingredientIdsBuffer.reserve(BUFFER_CAPACITY);
}

void Recipes::Initialize() {
    _recipeList = _order;
    _hashIndex.clear();
    _hashIndex.reserve(_recipeList.size());
    for (std::size_t i = 0; i < _recipeList.size(); ++i) {
        _hashIndex.push_back(HashEntry{_recipeList[i]->GetHashCode(), static_cast<std::uint32_t>(i)});
    }
    // std::sort is not stable, so the position breaks ties explicitly: entries (9, 4), (5, 7), (9,
    // 1) become (5, 7), (9, 1), (9, 4), and table order survives within hash 9.
    std::sort(_hashIndex.begin(), _hashIndex.end(), [](const HashEntry& left, const HashEntry& right) {
        return left.hash != right.hash ? left.hash < right.hash : left.listIndex < right.listIndex;
    });
    _initialized = true;
}

const IRecipe* Recipes::GetRecipe(std::string_view id) const {
    if (id.empty()) {
        return nullptr;
    }
    auto found = _recipeTable.find(id);
    return found == _recipeTable.end() ? nullptr : found->second;
}

const IRecipe* Recipes::GetRecipeFor(std::span<const IIngredient* const> ingredients) const {
    RequireInitialized();
    // Clearing keeps the capacity, so lists of up to 16 ids reuse the reserved storage.
    _ingredientIdsBuffer.clear();
    for (const IIngredient* ingredient : ingredients) {
        if (ingredient == nullptr) {
            throw std::invalid_argument(
                "Recipes::GetRecipeFor: the list holds a nullptr; pass only real ingredients");
        }
        _ingredientIdsBuffer.push_back(ingredient->Id());
    }
    return FindFirstMatch(std::span<const std::string_view>(_ingredientIdsBuffer));
}

const IRecipe* Recipes::GetRecipeFor(std::span<const std::string> ingredientIds) const {
    RequireInitialized();
    return FindFirstMatch(ingredientIds);
}

const IRecipe* Recipes::GetRecipeFor(std::span<const std::string_view> ingredientIds) const {
    RequireInitialized();
    return FindFirstMatch(ingredientIds);
}

template <typename Id>
const IRecipe* Recipes::FindFirstMatch(std::span<const Id> ingredientIds) const {
    const std::size_t hash = Recipe::GetHashForList(ingredientIds);
    auto first =
        std::lower_bound(_hashIndex.begin(), _hashIndex.end(), hash,
                         [](const HashEntry& entry, std::size_t value) { return entry.hash < value; });
    // Equal hashes may be collisions, so the walk goes through the run of them until one passes
    // ConsistsOf. As the run is in table order, the earliest matching recipe is returned.
    for (auto it = first; it != _hashIndex.end() && it->hash == hash; ++it) {
        const Recipe* recipe = _recipeList[it->listIndex];
        if (recipe->ConsistsOf(ingredientIds)) {
            return recipe;
        }
    }
    return nullptr;
}

const IRecipe* Recipes::FindByScan(std::span<const std::string_view> ingredientIds) const {
    RequireInitialized();
    const std::size_t hash = Recipe::GetHashForList(ingredientIds);
    // Hashes are recomputed for the recipes visited here, independent of the index.
    for (const Recipe* recipe : _recipeList) {
        if (recipe->GetHashCode() == hash && recipe->ConsistsOf(ingredientIds)) {
            return recipe;
        }
    }
    return nullptr;
}

void Recipes::RequireInitialized() const {
    if (!_initialized) {
        throw std::logic_error(
            "Recipes: lookup by ingredients before Initialize(); initialise the catalog once its "
            "scope is built");
    }
}

}  // namespace Game::Settings
