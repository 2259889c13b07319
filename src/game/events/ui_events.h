#pragma once

#include "game/settings/ingredient.h"

// UI requests between the play-field views, raised on the UiMessenger.
namespace Game::Events::Ui {

// Marker of every UI request.
class IUiEvent {
protected:
    IUiEvent() = default;
    ~IUiEvent() = default;
};

// Put an ingredient on the table: into ingredient cell 0-3, or into the tool cell for a tool (the
// index is then ignored).
struct AddIngredientToTableRequest final : IUiEvent {
    AddIngredientToTableRequest(const Settings::IIngredient* ingredient, int ingredientCellIndex)
        : Ingredient(ingredient), IngredientCellIndex(ingredientCellIndex) {}

    const Settings::IIngredient* const Ingredient;
    const int IngredientCellIndex;
};

// Send an ingredient back to the inventory. May carry nullptr (the old occupant of an empty cell);
// handlers then do nothing.
struct PutIngredientToInventoryRequest final : IUiEvent {
    explicit PutIngredientToInventoryRequest(const Settings::IIngredient* ingredient)
        : Ingredient(ingredient) {}

    const Settings::IIngredient* const Ingredient;
};

// True while a cooked result is shown and waits to be taken, false once it is taken.
struct TakeResultAwaitingStatusEvent final : IUiEvent {
    explicit TakeResultAwaitingStatusEvent(bool awaitingInProgress)
        : AwaitingInProgress(awaitingInProgress) {}

    const bool AwaitingInProgress;
};

}  // namespace Game::Events::Ui
