#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "game/settings/ingredient.h"
#include "game/settings/recipe.h"

namespace Game::RecipeLibrarySystem {

// A set of recipes that keeps insertion order, with the catalog's recipe hashing and equality (equal
// ids, or else the same ingredients in any order). Catalog recipes are held by pointer (the catalog
// outlives the set); id-less combinations made by the set's owner are owned by it.
class RecipeSet {
public:
    RecipeSet() = default;
    RecipeSet(const RecipeSet&) = delete;
    RecipeSet& operator=(const RecipeSet&) = delete;
    RecipeSet(RecipeSet&&) noexcept = default;
    RecipeSet& operator=(RecipeSet&&) noexcept = default;
    ~RecipeSet() = default;

    // Adds a recipe that outlives the set; false (and no change) if an equal one is already there.
    bool Add(const Settings::IRecipe* recipe);
    // Adds an owned id-less combination; false (and the combination is dropped) if an equal one is there.
    bool Add(std::unique_ptr<Settings::Recipe> combination);

    // Whether an equal recipe is in the set; false for nullptr.
    bool Contains(const Settings::IRecipe* recipe) const;
    // Whether the set holds a recipe made of exactly these ingredients (ids, in any order). Allocates
    // nothing. No entry may be nullptr.
    bool ContainsCombination(std::span<const Settings::IIngredient* const> ingredients) const;

    // The elements in insertion order.
    std::span<const Settings::IRecipe* const> Items() const { return _order; }
    // Number of elements.
    std::size_t Count() const { return _order.size(); }

private:
    // An ingredient list looked up without building a recipe for it.
    struct Combination {
        std::span<const Settings::IIngredient* const> ingredients;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const Settings::IRecipe* recipe) const { return recipe->GetHashCode(); }
        std::size_t operator()(const Combination& combination) const;
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(const Settings::IRecipe* left, const Settings::IRecipe* right) const {
            return left->Equals(right);
        }
        bool operator()(const Combination& left, const Settings::IRecipe* right) const;
        bool operator()(const Settings::IRecipe* left, const Combination& right) const {
            return (*this)(right, left);
        }
    };

    std::vector<const Settings::IRecipe*> _order;
    std::unordered_set<const Settings::IRecipe*, Hash, Equal> _index;
    std::vector<std::unique_ptr<Settings::Recipe>> _owned;
};

}  // namespace Game::RecipeLibrarySystem
