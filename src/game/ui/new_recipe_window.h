#pragma once

#include <string>
#include <vector>

#include "game/events/level_messenger.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipe.h"
#include "game/ui/item_cell_view.h"
#include "game/ui/pop_up_animation.h"
#include "platform/injection/lifecycle.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// The acknowledgement of a recipe cooked for the first time: it pops up with the recipe's result, the
// result's name and the recipe's ingredients when the known-recipes library announces the recipe, and
// its OK button (or a tap on the result) tells the library the discovery was seen, which releases the
// report of the recipe's use. OK takes clicks only once the pop-up has finished.
class NewRecipeWindow final : public Platform::CopyableComponent<NewRecipeWindow>,
                              public Platform::IInjectable {
public:
    static constexpr float APPEAR_DURATION = 0.5f;
    static constexpr Platform::Ease APPEAR_EASE = Platform::Ease::ElasticIn;

    NewRecipeWindow() = default;
    // A copy keeps the scene data, not the collaborators, the subscriptions or a running pop-up.
    NewRecipeWindow(const NewRecipeWindow& other);

    // Follows the library's announcements for as long as the window lives, listens to OK and to clicks
    // on the result cell, and hides the window. `tweens` plays the pop-up. Throws std::logic_error for
    // missing scene data or a second call.
    void Construct(const Settings::Ingredients& ingredients, Events::Level::LevelMessenger& levelMessenger,
                   RecipeLibrarySystem::KnownRecipesLibrary& knownRecipesLibrary,
                   Platform::TweenManager& tweens);
    // Construct with the catalog, the level messenger, the library and the tween manager of the container.
    void InjectFrom(const Platform::DiContainer& container) override;

    // Fills the window from a catalog recipe and makes it appear; a recipe shown while the window is up
    // replaces its content and pops it up again. Throws std::invalid_argument for nullptr.
    void ShowRecipe(const Settings::IRecipe* recipe);
    // One active cell per ingredient id, in order (an id missing from the catalog gives an empty cell);
    // the cells beyond the ids are deactivated.
    void ShowIngredients(const std::vector<std::string>& ingredients);
    // Brings the window in front of its siblings and pops its visible part up; OK is not interactable
    // until the pop-up completes.
    void Appear();
    void Hide();
    // The player saw the recipe: confirms it to the library and hides the window.
    void OkClicked();
    // Whether OK takes clicks.
    void MakeInteractable(bool interactable);

    // Scene data.
    Platform::Text* RecipeName() const { return _recipeName.Get(); }
    void SetRecipeName(Platform::Text* text) { _recipeName = text; }
    ItemCellView* ResultCell() const { return _resultCell.Get(); }
    void SetResultCell(ItemCellView* cell) { _resultCell = cell; }
    const std::vector<Platform::ObjectRef<ItemCellView>>& IngredientsCells() const {
        return _ingredientsCells;
    }
    void SetIngredientsCells(const std::vector<ItemCellView*>& cells);
    Platform::Button* OkButton() const { return _okButton.Get(); }
    void SetOkButton(Platform::Button* button) { _okButton = button; }
    Platform::Transform* VisiblePart() const { return _visiblePart.Get(); }
    void SetVisiblePart(Platform::Transform* visiblePart) { _visiblePart = visiblePart; }

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void OnRecipeResearched(const Events::Level::RecipeResearchedEvent& evnt);

    Platform::ObjectRef<Platform::Text> _recipeName;
    Platform::ObjectRef<ItemCellView> _resultCell;
    std::vector<Platform::ObjectRef<ItemCellView>> _ingredientsCells;
    Platform::ObjectRef<Platform::Button> _okButton;
    Platform::ObjectRef<Platform::Transform> _visiblePart;
    const Settings::Ingredients* _ingredients = nullptr;
    RecipeLibrarySystem::KnownRecipesLibrary* _knownRecipesLibrary = nullptr;
    Platform::TweenManager* _tweens = nullptr;
    PopUpAnimation _popUp;
    Tarnel::EventSystem::EventSubscription _recipeResearchedSubscription;
    Platform::Subscription _okClickSubscription;
    Platform::Subscription _resultCellClickSubscription;
};

}  // namespace Game::Ui
