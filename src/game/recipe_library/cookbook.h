#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/events/level_messenger.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"
#include "platform/reactive/reactive_property.h"

namespace Game::RecipeLibrarySystem {

// One dish of the cookbook: a catalog recipe and the ingredient it makes.
struct CookbookEntry {
    const Settings::IRecipe* recipe = nullptr;
    const Settings::IIngredient* dish = nullptr;
    // Position in the catalog's recipe table.
    std::size_t catalogIndex = 0;
    // Position in the order of discovery; none while the recipe is undiscovered.
    std::optional<std::size_t> discoveredAt;

    bool Discovered() const { return discoveredAt.has_value(); }
};

enum class CookbookOrder {
    // Discovered dishes in the order they were found.
    Discovery,
    // Discovered dishes by name.
    AToZ,
};

// Every dish of the catalog (one per recipe), with what the player has discovered of them, arranged for
// the cookbook: discovered dishes first (in discovery order or by name), then the undiscovered ones in
// catalog order, optionally only those whose recipe the current level's items can make. It follows the
// known-recipes library: a recipe announced as discovered (RecipeResearchedEvent) counts at once.
// One per level, in the scene scope.
class Cookbook {
public:
    // `levelStartIds` are the items the level starts with, for the level filter. The catalog and the
    // library must outlive the cookbook; `recipes` must be initialised.
    Cookbook(const Settings::Recipes& recipes, const Settings::Ingredients& ingredients,
             const KnownRecipesLibrary& library, Events::Level::LevelMessenger& levelMessenger,
             std::vector<std::string> levelStartIds);
    Cookbook(const Cookbook&) = delete;
    Cookbook& operator=(const Cookbook&) = delete;

    // Number of dishes discovered; a subscriber hears the count at once and then every discovery.
    const Platform::IReadOnlyReactiveProperty<std::size_t>& DiscoveredCount() const {
        return _discoveredCount;
    }
    // Number of dishes in the catalog.
    std::size_t TotalCount() const { return _entries.size(); }

    CookbookOrder Order() const { return _order; }
    void SetOrder(CookbookOrder order);
    // Whether only dishes that the level's items can lead to are shown.
    bool LevelItemsOnly() const { return _levelItemsOnly; }
    void SetLevelItemsOnly(bool levelItemsOnly);

    // The dishes to show, arranged by the order and the filter. Valid until the next discovery or
    // change of order or filter.
    std::span<const CookbookEntry* const> Shown() const { return _shown; }
    // Every dish, in catalog order.
    std::span<const CookbookEntry> Entries() const { return _entries; }

    // The ingredients and the tool of a dish's recipe, in recipe order (the tool last); ids the catalog
    // does not hold are left out.
    std::vector<const Settings::IIngredient*> MadeFrom(const CookbookEntry& entry) const;
    // The discovered dishes whose recipe uses this dish, in discovery order.
    std::vector<const CookbookEntry*> UsedIn(const CookbookEntry& entry) const;
    // The first discovered dish that makes this ingredient, or nullptr.
    const CookbookEntry* FindDiscovered(std::string_view ingredientId) const;
    // The entry of a catalog recipe, or nullptr.
    const CookbookEntry* FindEntry(const Settings::IRecipe* recipe) const;

private:
    void OnRecipeResearched(const Events::Level::RecipeResearchedEvent& evnt);
    // Marks the library's recipes discovered that the cookbook does not know yet, in library order.
    void TakeDiscoveries();
    void Arrange();
    const std::unordered_set<std::string>& LevelRecipeIds();

    const Settings::Recipes& _recipes;
    const Settings::Ingredients& _ingredients;
    const KnownRecipesLibrary& _library;
    std::vector<std::string> _levelStartIds;
    std::vector<CookbookEntry> _entries;
    std::unordered_map<const Settings::IRecipe*, std::size_t> _entryByRecipe;
    // Entries of the recipes that use an ingredient, by its id, in catalog order.
    std::unordered_map<std::string_view, std::vector<std::size_t>> _usersByIngredient;
    std::vector<const CookbookEntry*> _discovered;
    std::vector<const CookbookEntry*> _shown;
    // The recipes the level's items can cook, worked out the first time the filter is used.
    std::optional<std::unordered_set<std::string>> _levelRecipeIds;
    // How many of the library's known recipes have been taken.
    std::size_t _libraryTaken = 0;
    CookbookOrder _order = CookbookOrder::Discovery;
    bool _levelItemsOnly = false;
    Platform::ReactiveProperty<std::size_t> _discoveredCount;
    Tarnel::EventSystem::EventSubscription _recipeResearchedSubscription;
};

}  // namespace Game::RecipeLibrarySystem
