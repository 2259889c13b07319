/*
 * Holds what lies on the table and takes it through a cook. PutIngredient and TakeOffIngredient
 * change the cells, two subscriptions recompute readiness from each change, and Cook runs only
 * when that flag is set. Cook stores its outcome in _resultToConfirm and raises the waiting flag;
 * ConfirmCooking then publishes the result and records it in the library, and Clear empties the
 * table. CheckCooking does its own recipe lookup, without the cooking service, to give a preview.
 */
#include "game/cooking/cooking_table.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/awaiters.h"

namespace Game::CookingSystem {

using Settings::IIngredient;
using Settings::IRecipe;

namespace {

// The list keeps this length: cells are emptied by setting nullptr, not by erasing, so a cell's
// index stays valid.
std::vector<const IIngredient*> EmptyCells() {
    return std::vector<const IIngredient*>(CookingTable::MAX_INGREDIENTS, nullptr);
}

}  // namespace

CookingTable::CookingTable(RecipeLibrarySystem::KnownRecipesLibrary& knownRecipesLibrary,
                           const Game::Settings::Recipes& recipes,
                           const Game::Settings::Ingredients& ingredients, CookingService& cookingService,
                           Events::Level::LevelMessenger& levelMessenger,
                           const Settings::GameSettings& /*gameSettings*/, const Platform::Clock& clock)
    : _knownRecipesLibrary(knownRecipesLibrary),
      _recipes(recipes),
      _ingredients(ingredients),
      _cookingService(cookingService),
      _levelMessenger(levelMessenger),
      _clock(clock),
      _ingredientList(EmptyCells()),
      _cookingTool(nullptr),
      _result(nullptr),
      _cookingProgress(0.0f),
      _confirmationWaiting(false),
      _readyToCook(false) {
    // One slot per cell plus the tool: GetIngredientsAndTool pushes five entries before it drops
    // the nulls, so this capacity spares it a reallocation.
    _ingredientsBuffer.reserve(MAX_INGREDIENTS + 1);
    _readyFromCells =
        _ingredientList.ObserveReplace().Subscribe([this] { _readyToCook.SetValue(CheckIfReady()); });
    _readyFromTool = _cookingTool.Subscribe([this] { _readyToCook.SetValue(CheckIfReady()); });
}

bool CookingTable::IsFull() const {
    return !GetNullIngredientIndex().has_value();
}

bool CookingTable::PutIngredient(const IIngredient* ingredient, int ingredientCellIndex) {
    if (ingredient == nullptr) {
        throw std::invalid_argument(
            "CookingTable::PutIngredient: the ingredient is null; use TakeOffIngredient to empty a cell");
    }
    // The duplicate check comes before the index check, so an ingredient already in a cell gives
    // false even with an index out of range. It looks at the cells only; a tool goes on to replace
    // the tool cell, and its index is ignored.
    for (const IIngredient* cell : _ingredientList) {
        if (Settings::SameIngredient(cell, ingredient)) {
            return false;
        }
    }
    if (ingredient->IsTool()) {
        _cookingTool.SetValue(ingredient);
        return true;
    }
    if (ingredientCellIndex < 0 || ingredientCellIndex >= MAX_INGREDIENTS) {
        throw std::out_of_range("CookingTable::PutIngredient: cell index " +
                                std::to_string(ingredientCellIndex) + " is outside 0 to " +
                                std::to_string(MAX_INGREDIENTS - 1) +
                                "; pass the index of an ingredient cell");
    }
    _ingredientList.Set(static_cast<std::size_t>(ingredientCellIndex), ingredient);
    return true;
}

void CookingTable::TakeOffIngredient(const IIngredient* ingredient) {
    if (ingredient == nullptr) {
        return;
    }
    // Tools match by address here, cells by id in RemoveIngredient. A tool that is not the one in
    // use falls through to the cells, where PutIngredient never places tools.
    if (ingredient->IsTool() && ingredient == _cookingTool.Value()) {
        _cookingTool.SetValue(nullptr);
        return;
    }
    RemoveIngredient(ingredient);
}

void CookingTable::RemoveIngredient(const IIngredient* ingredient) {
    for (std::size_t i = 0; i < _ingredientList.Count(); ++i) {
        if (Settings::SameIngredient(_ingredientList[i], ingredient)) {
            _ingredientList.Set(i, nullptr);
            return;
        }
    }
}

bool CookingTable::CanReceiveIngredient(const IIngredient* ingredient) const {
    if (ingredient == nullptr) {
        throw std::invalid_argument(
            "CookingTable::CanReceiveIngredient: the ingredient is null; pass an item");
    }
    return ingredient->IsTool() || GetNullIngredientIndex().has_value();
}

const IIngredient* CookingTable::CheckCooking() const {
    std::span<const IIngredient* const> contents = GetIngredientsAndTool();
    const IRecipe* recipe = _recipes.GetRecipeFor(contents);
    if (recipe == nullptr) {
        return CheckForKnownTrash(contents);
    }
    if (_knownRecipesLibrary.HasRecipe(recipe)) {
        return _ingredients.GetIngredient(recipe->ResultIngredient());
    }
    // A recipe that matches but is not yet known gives nullptr, just like an unknown trash mix, so
    // the preview does not tell the two apart.
    return nullptr;
}

Platform::Task CookingTable::Cook() {
    if (!_readyToCook.Value()) {
        co_return;
    }
    // The outcome is fixed before the first suspension, so moving items during the cook does not
    // change it.
    const CookingOutcome outcome = _cookingService.TryCook(GetIngredientsAndTool());
    if (outcome.Recipe != nullptr) {
        const float total = outcome.Recipe->CookingTime();
        float timer = 0.0f;
        // Progress starts at 0 and at least one frame passes. With a cooking time of 2 and frames
        // of 0.5 it shows 0, 0.25, 0.5 and 0.75; the timer then reaches 2 and the loop ends,
        // leaving 0.75 until confirmation.
        do {
            _cookingProgress.SetValue(std::min(timer / total, 1.0f));
            co_await Platform::NextFrame();
            timer += _clock.DeltaTime();
        } while (timer < total);
    }
    _resultToConfirm = outcome;
    _confirmationWaiting.SetValue(true);
}

void CookingTable::ConfirmCooking() {
    if (!_resultToConfirm.has_value()) {
        return;
    }
    // Copied out because the reset below destroys the stored outcome; after that reset a second
    // call returns at the top.
    const CookingOutcome outcome = *_resultToConfirm;
    if (outcome.Recipe != nullptr) {
        _knownRecipesLibrary.FixateRecipeUsage(outcome.Recipe);
    }
    _result.SetValue(outcome.Result);
    _cookingProgress.SetValue(0.0f);
    _resultToConfirm.reset();
    if (Settings::SameIngredient(outcome.Result, _ingredients.Trash())) {
        // The cooked items still lie on the table; the view clears it once the result is taken.
        _knownRecipesLibrary.AddTrashCombination(GetIngredientsAndTool());
    }
    // Cleared last, so observers of this flag find the result and the progress already updated.
    _confirmationWaiting.SetValue(false);
}

void CookingTable::Clear() {
    for (std::size_t i = 0; i < static_cast<std::size_t>(MAX_INGREDIENTS); ++i) {
        _ingredientList.Set(i, nullptr);
    }
    _cookingTool.SetValue(nullptr);
    _result.SetValue(nullptr);
}

std::span<const IIngredient* const> CookingTable::GetIngredientsAndTool() const {
    _ingredientsBuffer.clear();
    for (const IIngredient* cell : _ingredientList) {
        _ingredientsBuffer.push_back(cell);
    }
    _ingredientsBuffer.push_back(_cookingTool.Value());
    // std::remove keeps the order: cells A, null, B, null with tool T give A, B, T.
    _ingredientsBuffer.erase(std::remove(_ingredientsBuffer.begin(), _ingredientsBuffer.end(), nullptr),
                             _ingredientsBuffer.end());
    return _ingredientsBuffer;
}

std::optional<int> CookingTable::GetNullIngredientIndex() const {
    for (std::size_t i = 0; i < _ingredientList.Count(); ++i) {
        if (_ingredientList[i] == nullptr) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

bool CookingTable::CheckIfReady() const {
    return _cookingTool.Value() != nullptr && CountRealIngredientCells() >= 1;
}

int CookingTable::CountRealIngredientCells() const {
    return static_cast<int>(std::count_if(_ingredientList.begin(), _ingredientList.end(),
                                          [](const IIngredient* cell) { return cell != nullptr; }));
}

const IIngredient* CookingTable::CheckForKnownTrash(
    std::span<const IIngredient* const> ingredientList) const {
    return _knownRecipesLibrary.CheckTrashCombination(ingredientList) ? _ingredients.Trash() : nullptr;
}

}  // namespace Game::CookingSystem
