/*
 * Builds one entry for each recipe whose dish is in the catalog, then overlays what the library
 * says has been discovered. Discoveries are pulled from the library's list, at construction and on
 * each researched event, and appended to a list in discovery order. Arrange derives the shown list
 * from that list, the order and the level filter, and has to run after a change to any of them.
 * The entries are created only in the constructor, which is why pointers and indexes into them can
 * be kept.
 */
#include "game/recipe_library/cookbook.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "game/settings/level_planner.h"

namespace Game::RecipeLibrarySystem {
namespace {

// Compares names without regard to case, so "apple" sorts before "Banana". The cast to unsigned
// char is needed because tolower is undefined for negative char values other than EOF.
bool NameBefore(const std::string& left, const std::string& right) {
    return std::lexicographical_compare(
        left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) < std::tolower(static_cast<unsigned char>(b));
        });
}

}  // namespace

Cookbook::Cookbook(const Settings::Recipes& recipes, const Settings::Ingredients& ingredients,
                   const KnownRecipesLibrary& library, Events::Level::LevelMessenger& levelMessenger,
                   std::vector<std::string> levelStartIds)
    : _recipes(recipes),
      _ingredients(ingredients),
      _library(library),
      _levelStartIds(std::move(levelStartIds)) {
    // A recipe whose result the catalog lacks is a content error the checker reports; it is no dish.
    for (std::size_t i = 0; i < recipes.All().size(); ++i) {
        const Settings::Recipe* recipe = recipes.All()[i];
        if (const Settings::IIngredient* dish = ingredients.GetIngredient(recipe->ResultIngredient())) {
            // The size before the push is the index the new entry gets. It can differ from the
            // catalog index i once a recipe has been skipped.
            _entryByRecipe.emplace(recipe, _entries.size());
            _entries.push_back(CookbookEntry{recipe, dish, i, std::nullopt});
        }
    }
    for (std::size_t e = 0; e < _entries.size(); ++e) {
        const std::vector<std::string>& ids = _entries[e].recipe->Ingredients();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Looks for the id among those before position i; find returns position i itself when
            // there is none. For ids A, A, B the second A is found at 0, so the recipe is listed
            // once under A. The map's keys are views of these id strings, which therefore must
            // stay in place while the cookbook lives.
            if (std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), ids[i]) ==
                ids.begin() + static_cast<std::ptrdiff_t>(i)) {
                _usersByIngredient[ids[i]].push_back(e);
            }
        }
    }
    _recipeResearchedSubscription = levelMessenger.Subscribe(this, &Cookbook::OnRecipeResearched);
    TakeDiscoveries();
    Arrange();
    _discoveredCount.SetValue(_discovered.size());
}

void Cookbook::SetOrder(CookbookOrder order) {
    if (_order != order) {
        _order = order;
        Arrange();
    }
}

void Cookbook::SetLevelItemsOnly(bool levelItemsOnly) {
    if (_levelItemsOnly != levelItemsOnly) {
        _levelItemsOnly = levelItemsOnly;
        Arrange();
    }
}

// The first tool met is held back and appended at the end; a further tool keeps its place among
// the ingredients. A recipe of tool 1, egg, tool 2 gives egg, tool 2, tool 1.
std::vector<const Settings::IIngredient*> Cookbook::MadeFrom(const CookbookEntry& entry) const {
    std::vector<const Settings::IIngredient*> items;
    const Settings::IIngredient* tool = nullptr;
    for (const std::string& id : entry.recipe->Ingredients()) {
        const Settings::IIngredient* item = _ingredients.GetIngredient(id);
        if (item == nullptr) {
            continue;
        }
        if (item->IsTool() && tool == nullptr) {
            tool = item;
        } else {
            items.push_back(item);
        }
    }
    if (tool != nullptr) {
        items.push_back(tool);
    }
    return items;
}

std::vector<const CookbookEntry*> Cookbook::UsedIn(const CookbookEntry& entry) const {
    std::vector<const CookbookEntry*> users;
    auto found = _usersByIngredient.find(entry.dish->Id());
    if (found == _usersByIngredient.end()) {
        return users;
    }
    for (std::size_t index : found->second) {
        if (_entries[index].Discovered()) {
            users.push_back(&_entries[index]);
        }
    }
    // The index lists users in catalog order, so they are sorted again by discovery. Reading
    // discoveredAt needs no check, as the loop above let only discovered entries in.
    std::sort(users.begin(), users.end(), [](const CookbookEntry* left, const CookbookEntry* right) {
        return *left->discoveredAt < *right->discoveredAt;
    });
    return users;
}

// Several recipes can make the same dish; the walk follows discovery order, so the earliest one
// found is returned.
const CookbookEntry* Cookbook::FindDiscovered(std::string_view ingredientId) const {
    for (const CookbookEntry* entry : _discovered) {
        if (entry->dish->Id() == ingredientId) {
            return entry;
        }
    }
    return nullptr;
}

const CookbookEntry* Cookbook::FindEntry(const Settings::IRecipe* recipe) const {
    auto found = _entryByRecipe.find(recipe);
    return found != _entryByRecipe.end() ? &_entries[found->second] : nullptr;
}

// The event serves only as a signal; what is new is read from the library. The list is arranged
// before the count changes, so a subscriber to the count finds the new dish in Shown().
void Cookbook::OnRecipeResearched(const Events::Level::RecipeResearchedEvent& /*evnt*/) {
    const std::size_t before = _discovered.size();
    TakeDiscoveries();
    if (_discovered.size() != before) {
        Arrange();
        _discoveredCount.SetValue(_discovered.size());
    }
}

// Resumes at _libraryTaken: with 3 taken and 5 known, only positions 3 and 4 are looked at. This
// relies on the library adding new recipes at the end of its list. Recipes without an entry are
// skipped but still counted as taken.
void Cookbook::TakeDiscoveries() {
    const std::span<const Settings::IRecipe* const> known = _library.KnownRecipes().Items();
    for (; _libraryTaken < known.size(); ++_libraryTaken) {
        auto found = _entryByRecipe.find(known[_libraryTaken]);
        if (found == _entryByRecipe.end()) {
            continue;
        }
        CookbookEntry& entry = _entries[found->second];
        if (!entry.Discovered()) {
            entry.discoveredAt = _discovered.size();
            _discovered.push_back(&entry);
        }
    }
}

void Cookbook::Arrange() {
    const std::unordered_set<std::string>* levelRecipes = _levelItemsOnly ? &LevelRecipeIds() : nullptr;
    auto shows = [levelRecipes](const CookbookEntry& entry) {
        return levelRecipes == nullptr || levelRecipes->contains(entry.recipe->Id());
    };
    _shown.clear();
    for (const CookbookEntry* entry : _discovered) {
        if (shows(*entry)) {
            _shown.push_back(entry);
        }
    }
    // Sorting happens before the undiscovered entries are appended, so they stay last and in
    // catalog order. The stable sort leaves dishes of equal name in discovery order.
    if (_order == CookbookOrder::AToZ) {
        std::stable_sort(_shown.begin(), _shown.end(),
                         [](const CookbookEntry* left, const CookbookEntry* right) {
                             return NameBefore(left->dish->Name(), right->dish->Name());
                         });
    }
    for (const CookbookEntry& entry : _entries) {
        if (!entry.Discovered() && shows(entry)) {
            _shown.push_back(&entry);
        }
    }
}

const std::unordered_set<std::string>& Cookbook::LevelRecipeIds() {
    // The optional tells "not worked out yet" from an empty result, so the planner runs once at
    // most. The start items do not change after construction, so the result stays valid.
    if (!_levelRecipeIds) {
        // With no goals the planner only chains forward from the start items: what they can cook.
        const Settings::LevelPlanner planner(
            Settings::LevelPlanner::MovesFromCatalog(_recipes, _ingredients));
        const Settings::LevelPlan plan = planner.Plan(_levelStartIds, {});
        _levelRecipeIds.emplace(plan.cookableRecipeIds.begin(), plan.cookableRecipeIds.end());
    }
    return *_levelRecipeIds;
}

}  // namespace Game::RecipeLibrarySystem
