/*
 * Shows a researched recipe and reports back once the player has acknowledged it. Construct wires
 * the window and hides it; a RecipeResearchedEvent then runs ShowRecipe, which fills the cells and
 * calls Appear. From there OkClicked, reached from the button or the result cell, confirms to the
 * library and hides the window.
 */
#include "game/ui/new_recipe_window.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "toolkit/extensions/list_extensions.h"

namespace Game::Ui {

// `_ingredients` stays null in the copy, so Construct accepts it, and the copy needs its own
// injection before it can show a recipe.
NewRecipeWindow::NewRecipeWindow(const NewRecipeWindow& other)
    : CopyableComponent(other),
      _recipeName(other._recipeName),
      _resultCell(other._resultCell),
      _ingredientsCells(other._ingredientsCells),
      _okButton(other._okButton),
      _visiblePart(other._visiblePart) {}

void NewRecipeWindow::InjectFrom(const Platform::DiContainer& container) {
    Construct(container.Resolve<Settings::Ingredients>(), container.Resolve<Events::Level::LevelMessenger>(),
              container.Resolve<RecipeLibrarySystem::KnownRecipesLibrary>(),
              container.Resolve<Platform::TweenManager>());
}

void NewRecipeWindow::Construct(const Settings::Ingredients& ingredients,
                                Events::Level::LevelMessenger& levelMessenger,
                                RecipeLibrarySystem::KnownRecipesLibrary& knownRecipesLibrary,
                                Platform::TweenManager& tweens) {
    if (_ingredients != nullptr) {
        throw std::logic_error("NewRecipeWindow: Construct was called twice; inject the window once");
    }
    if (!_recipeName || !_resultCell || !_okButton || !_visiblePart) {
        throw std::logic_error(
            "NewRecipeWindow: scene data is missing; set 'recipeName', 'resultCell', 'okButton' and "
            "'visiblePart' in the scene");
    }
    _ingredients = &ingredients;
    _knownRecipesLibrary = &knownRecipesLibrary;
    _tweens = &tweens;
    _recipeResearchedSubscription = levelMessenger.Subscribe(this, &NewRecipeWindow::OnRecipeResearched);
    _okClickSubscription = _okButton->OnClick().AddListener([this] { OkClicked(); });
    _resultCellClickSubscription =
        _resultCell->OnCellClick().Subscribe([this](ItemCellView&) { OkClicked(); });
    Hide();
}

void NewRecipeWindow::OnRecipeResearched(const Events::Level::RecipeResearchedEvent& evnt) {
    ShowRecipe(evnt.Recipe);
}

void NewRecipeWindow::ShowRecipe(const Settings::IRecipe* recipe) {
    if (recipe == nullptr) {
        throw std::invalid_argument("NewRecipeWindow::ShowRecipe: the recipe is null; pass a catalog recipe");
    }
    const Settings::IIngredient* result = _ingredients->GetIngredient(recipe->ResultIngredient());
    if (result == nullptr) {
        // Still shown: the library waits for the acknowledgement, and the level would stall without it.
        Platform::Log::Error("NewRecipeWindow: recipe " + recipe->Id() + " names no catalog result '" +
                             recipe->ResultIngredient() + "'");
    }
    // With no catalog result the cell is assigned null and the name is blank, so nothing remains
    // from the recipe shown before.
    _resultCell->Assign(result);
    _recipeName->SetText(result != nullptr ? result->Name() : std::string());
    ShowIngredients(recipe->Ingredients());
    Appear();
}

void NewRecipeWindow::ShowIngredients(const std::vector<std::string>& ingredients) {
    const int count = static_cast<int>(ingredients.size());
    for (int i = 0; i < static_cast<int>(_ingredientsCells.size()); ++i) {
        ItemCellView* cell = _ingredientsCells[static_cast<std::size_t>(i)].Get();
        if (cell == nullptr) {
            continue;
        }
        // A recipe of two ingredients in four cells fills cells 0 and 1 and turns off 2 and 3; a
        // fifth ingredient would have no cell and is not shown.
        if (i < count) {
            cell->SetActive(true);
            const std::string id =
                Tarnel::Extensions::ListExtensions::GetElementOrDefault(ingredients, i, std::string());
            cell->Assign(_ingredients->GetIngredient(id));
        } else {
            cell->SetActive(false);
        }
    }
}

void NewRecipeWindow::Appear() {
    GetSceneObject().SetAsLastSibling();
    // OK is turned off before the window becomes active, so it cannot be clicked before the pop-up
    // starts.
    MakeInteractable(false);
    GetSceneObject().SetActive(true);
    // The completion may run after the window is gone, so it holds an ObjectRef and checks it
    // rather than capturing `this`. When a second recipe restarts the pop-up, the killed tween's
    // completion does not run, and OK waits for the new one.
    Platform::ObjectRef<NewRecipeWindow> self(this);
    _popUp.Play(*_tweens, *_visiblePart, APPEAR_DURATION, APPEAR_EASE).OnComplete([self] {
        if (NewRecipeWindow* window = self.Get()) {
            window->MakeInteractable(true);
        }
    });
}

void NewRecipeWindow::Hide() {
    GetSceneObject().SetActive(false);
}

void NewRecipeWindow::OkClicked() {
    _knownRecipesLibrary->ConfirmRecipeResearching();
    Hide();
}

void NewRecipeWindow::MakeInteractable(bool interactable) {
    _okButton->SetInteractable(interactable);
}

void NewRecipeWindow::SetIngredientsCells(const std::vector<ItemCellView*>& cells) {
    _ingredientsCells.assign(cells.begin(), cells.end());
}

// Must cover the same references as the copy constructor, or a cloned window would go on pointing
// at the original's parts.
void NewRecipeWindow::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_recipeName);
    map.Remap(_resultCell);
    for (auto& cell : _ingredientsCells) {
        map.Remap(cell);
    }
    map.Remap(_okButton);
    map.Remap(_visiblePart);
}

}  // namespace Game::Ui
