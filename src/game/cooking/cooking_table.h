#pragma once

#include <optional>
#include <span>
#include <vector>

#include "game/cooking/cooking_service.h"
#include "game/events/level_messenger.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/settings/game_settings.h"
#include "game/settings/ingredient.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"
#include "platform/core/clock.h"
#include "platform/core/task.h"
#include "platform/reactive/reactive_collection.h"
#include "platform/reactive/reactive_property.h"
#include "platform/reactive/subscription.h"

namespace Game::CookingSystem {

// The model of the cooking table: four ingredient cells and one tool cell, a cook operation that
// reports its progress frame by frame, and a result produced in two steps (waiting for confirmation,
// then confirmed). Observers of every value and of the cells are notified in subscription order;
// ingredient values compare by id. One per level, in the scene scope. Game thread only.
class CookingTable {
public:
    static constexpr int MAX_INGREDIENTS = 4;

    using IngredientValue =
        Platform::ReactiveProperty<const Settings::IIngredient*, Settings::IngredientIdEqual>;

    // `clock` gives the game time that cooking counts. The table keeps the messenger but raises nothing.
    CookingTable(RecipeLibrarySystem::KnownRecipesLibrary& knownRecipesLibrary,
                 const Game::Settings::Recipes& recipes, const Game::Settings::Ingredients& ingredients,
                 CookingService& cookingService, Events::Level::LevelMessenger& levelMessenger,
                 const Settings::GameSettings& gameSettings, const Platform::Clock& clock);
    CookingTable(const CookingTable&) = delete;
    CookingTable& operator=(const CookingTable&) = delete;

    // The four ingredient cells (nullptr for an empty cell); only element replacements are notified.
    const Platform::IReadOnlyReactiveCollection<const Settings::IIngredient*>& Ingredients() const {
        return _ingredientList;
    }
    const Platform::IReadOnlyReactiveProperty<const Settings::IIngredient*>& CookingTool() const {
        return _cookingTool;
    }
    // The confirmed result of the last cooking, until Clear.
    const Platform::IReadOnlyReactiveProperty<const Settings::IIngredient*>& Result() const {
        return _result;
    }
    // 0 to 1 while cooking; back to 0 on confirmation.
    const Platform::IReadOnlyReactiveProperty<float>& CookingProgress() const { return _cookingProgress; }
    // True while a cooked outcome waits for ConfirmCooking.
    const Platform::IReadOnlyReactiveProperty<bool>& ConfirmationWaiting() const {
        return _confirmationWaiting;
    }
    // A tool and at least one ingredient lie on the table. Already updated when any other observer
    // of the cells or the tool hears of a change.
    const Platform::IReadOnlyReactiveProperty<bool>& ReadyToCook() const { return _readyToCook; }
    // No ingredient cell is empty.
    bool IsFull() const;

    // Puts a tool into the tool cell (replacing the current one) or an ingredient into cell
    // `ingredientCellIndex`, replacing its occupant. False, changing nothing, if a cell already holds an
    // ingredient with the same id. Throws for nullptr or, for an ingredient, an index outside 0-3.
    bool PutIngredient(const Settings::IIngredient* ingredient, int ingredientCellIndex);
    // Takes the tool off (only the very object in the tool cell) or empties the first cell holding an
    // ingredient with the same id. nullptr does nothing.
    void TakeOffIngredient(const Settings::IIngredient* ingredient);
    // A tool always (it replaces the current one); an ingredient while some cell is empty.
    bool CanReceiveIngredient(const Settings::IIngredient* ingredient) const;

    // Preview of the current contents: the result of a known recipe, the trash for a known trash
    // combination, else nullptr. Changes nothing and allocates nothing.
    const Settings::IIngredient* CheckCooking() const;

    // Cooks the contents present now: raises the progress once per frame for the recipe's cooking
    // time (trash at once), then sets ConfirmationWaiting. Does nothing unless ReadyToCook. Start it in
    // the scene's task scope; the table must outlive the task.
    Platform::Task Cook();
    // Turns the waiting outcome into the shown Result: records the recipe's use with the library (or
    // the combination as trash), resets the progress, clears ConfirmationWaiting.
    void ConfirmCooking();
    // Empties the four cells (each notifies, even when already empty), the tool cell and the result.
    void Clear();

private:
    void RemoveIngredient(const Settings::IIngredient* ingredient);
    // The cell ingredients in cell order, then the tool; valid until the next call.
    std::span<const Settings::IIngredient* const> GetIngredientsAndTool() const;
    std::optional<int> GetNullIngredientIndex() const;
    bool CheckIfReady() const;
    int CountRealIngredientCells() const;
    const Settings::IIngredient* CheckForKnownTrash(
        std::span<const Settings::IIngredient* const> ingredientList) const;

    RecipeLibrarySystem::KnownRecipesLibrary& _knownRecipesLibrary;
    const Game::Settings::Recipes& _recipes;
    const Game::Settings::Ingredients& _ingredients;
    CookingService& _cookingService;
    Events::Level::LevelMessenger& _levelMessenger;
    const Platform::Clock& _clock;

    Platform::ReactiveCollection<const Settings::IIngredient*> _ingredientList;
    IngredientValue _cookingTool;
    IngredientValue _result;
    Platform::ReactiveProperty<float> _cookingProgress;
    Platform::ReactiveProperty<bool> _confirmationWaiting;
    Platform::ReactiveProperty<bool> _readyToCook;
    mutable std::vector<const Settings::IIngredient*> _ingredientsBuffer;
    std::optional<CookingOutcome> _resultToConfirm;
    // Made first in the constructor, so ReadyToCook is current before any other observer runs.
    Platform::Subscription _readyFromCells;
    Platform::Subscription _readyFromTool;
};

}  // namespace Game::CookingSystem
