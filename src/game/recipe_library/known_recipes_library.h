#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/events/level_messenger.h"
#include "game/recipe_library/recipe_set.h"
#include "game/settings/game_settings.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"
#include "platform/core/task.h"
#include "platform/core/task_scope.h"
#include "platform/reactive/disposable.h"
#include "platform/reactive/observable.h"
#include "platform/reactive/subscription.h"
#include "platform/storage/preference_store.h"

namespace Game::RecipeLibrarySystem {

// What the player has discovered: the recipes cooked at least once and the combinations known to give
// trash, both kept in discovery order and stored in the preference store as compact JSON. A recipe used
// for the first time is announced after a delay (RecipeResearchedEvent) and reported as used
// (RecipeUsedEvent) only once the player has acknowledged it. Every discovery is written to the store
// at once, so the store's end-of-frame commit keeps it even if the process is killed right after.
//
// One per level, in the scene scope. Its coroutines run in `sceneTasks`, which must end no later than
// the library is destroyed (the scene scope ends its tasks before it destroys its objects).
class KnownRecipesLibrary final : public Platform::IDisposable {
public:
    static constexpr std::string_view RecipesKey = "knownRecipes";
    static constexpr std::string_view TrashKey = "trashRecipes";

    // Subscribes to RecipeUsedEvent and loads both sets from `preferences`. A stored value that is not
    // JSON of the expected shape counts as an empty set, with one warning line.
    KnownRecipesLibrary(Events::Level::LevelMessenger& levelMessenger, const Settings::Recipes& recipes,
                        const Settings::Ingredients& ingredients, const Settings::GameSettings& gameSettings,
                        Platform::IPreferenceStore& preferences, Platform::TaskScope& sceneTasks);
    KnownRecipesLibrary(const KnownRecipesLibrary&) = delete;
    KnownRecipesLibrary& operator=(const KnownRecipesLibrary&) = delete;

    // Whether the player has used this recipe.
    bool HasRecipe(const Settings::IRecipe* recipe) const;
    // Whether this combination (any order, tool included) is known to give trash. Allocates nothing.
    bool CheckTrashCombination(std::span<const Settings::IIngredient* const> ingredients) const;
    // Remembers a combination that gave trash and writes both sets; no change if it is already known.
    // No nullptr entries.
    void AddTrashCombination(std::span<const Settings::IIngredient* const> ingredients);

    // Records one confirmed use of a catalog recipe. For a known recipe RecipeUsedEvent is raised before
    // this returns; for a new one the announcement and the wait for acknowledgement run on their own.
    void FixateRecipeUsage(const Settings::IRecipe* recipe);
    // The player acknowledged the new recipe: every recipe waiting for it is released at the next frame.
    void ConfirmRecipeResearching();

    // Writes both sets to the preference store (at scope end).
    void Dispose() override;

    // Also writes both sets, and asks the store to make them permanent, when the application goes to
    // the background: phones end background apps without an orderly shutdown.
    void OnApplicationPause(bool paused);
    // Follows the platform's application-pause stream (true when going to the background) for as long
    // as the library lives.
    void ObserveApplicationPause(const Platform::IObservable<bool>& applicationPause);

    // The known recipes and trash combinations, in discovery order (stored ones first).
    const RecipeSet& KnownRecipes() const { return _knownRecipes; }
    const RecipeSet& TrashRecipes() const { return _trashRecipes; }
    // Whether a discovered recipe waits for the player's acknowledgement.
    bool WaitsForConfirmation() const { return _waitRecipeConfirmation; }

private:
    RecipeSet TryLoadRecipes(std::string_view savedKey) const;
    RecipeSet TryLoadTrashRecipes(std::string_view savedKey) const;
    void OnRecipeUsed(const Events::Level::RecipeUsedEvent& evnt);
    void SaveAsJson();
    Platform::Task FixateRecipeUsageRoutine(const Settings::IRecipe* recipe);

    Events::Level::LevelMessenger& _levelMessenger;
    const Settings::Recipes& _recipes;
    const Settings::Ingredients& _ingredients;
    Platform::IPreferenceStore& _preferences;
    Platform::TaskScope& _sceneTasks;
    RecipeSet _knownRecipes;
    RecipeSet _trashRecipes;
    bool _waitRecipeConfirmation = false;
    float _newRecipeDisplayDelay = 0.0f;
    Tarnel::EventSystem::EventSubscription _recipeUsedSubscription;
    Platform::Subscription _applicationPauseSubscription;
};

}  // namespace Game::RecipeLibrarySystem
