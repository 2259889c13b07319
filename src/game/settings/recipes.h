#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/settings/recipe.h"

namespace Game::Settings {

// The recipe catalog and the matching rule: a list of ingredient ids (tool included) finds the first
// recipe in table order whose hash equals the list's hash and that consists of the listed ids.
// Movable; the recipe objects keep their addresses for the run.
class Recipes {
public:
    // table: the recipes in content (table) order, ids unique and non-empty (throws
    // std::invalid_argument otherwise). Lookups by id work at once.
    explicit Recipes(std::vector<Recipe> table);
    Recipes(Recipes&&) noexcept = default;
    Recipes& operator=(Recipes&&) noexcept = default;
    Recipes(const Recipes&) = delete;
    Recipes& operator=(const Recipes&) = delete;
    ~Recipes() = default;

    // Run after the scope is built: builds the matching list in table order. Idempotent.
    void Initialize();
    bool IsInitialized() const { return _initialized; }

    // The recipe with this key; nullptr for an empty or unknown id.
    const IRecipe* GetRecipe(std::string_view id) const;

    // The first recipe in table order that the given ingredients (tool included, none nullptr) match, or
    // nullptr. Order never matters. Allocates nothing; shares a scratch buffer, so it is not re-entrant.
    // Throws std::logic_error before Initialize().
    const IRecipe* GetRecipeFor(std::span<const IIngredient* const> ingredients) const;
    // The same lookup by ingredient ids.
    const IRecipe* GetRecipeFor(std::span<const std::string> ingredientIds) const;
    const IRecipe* GetRecipeFor(std::span<const std::string_view> ingredientIds) const;

    // The matching rule as a plain walk over every recipe in table order. Returns exactly what
    // GetRecipeFor returns; kept as the reference for tests and benchmarks.
    const IRecipe* FindByScan(std::span<const std::string_view> ingredientIds) const;

    // Every recipe in table order (available before Initialize()).
    std::span<const Recipe* const> All() const { return _order; }
    std::size_t Count() const { return _order.size(); }

private:
    template <typename Id>
    const IRecipe* FindFirstMatch(std::span<const Id> ingredientIds) const;
    void RequireInitialized() const;

    struct HashEntry {
        std::size_t hash = 0;
        std::uint32_t listIndex = 0;
    };

    std::vector<std::unique_ptr<Recipe>> _entries;
    std::vector<const Recipe*> _order;
    // Keys view the ids of the owned recipes.
    std::unordered_map<std::string_view, const Recipe*> _recipeTable;
    std::vector<const Recipe*> _recipeList;
    // _recipeList positions sorted by (recipe hash, position): the recipes with a given hash, in table
    // order, found by binary search instead of a walk over the whole list.
    std::vector<HashEntry> _hashIndex;
    mutable std::vector<std::string_view> _ingredientIdsBuffer;
    bool _initialized = false;
};

}  // namespace Game::Settings
