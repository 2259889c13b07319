#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/recipe_library/cookbook.h"
#include "game/ui/cookbook_cell.h"
#include "platform/core/clock.h"
#include "platform/injection/lifecycle.h"
#include "platform/input/input.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// The card of a discovered dish: its icon, name and description, what it is made from (the items of its
// recipe, tool last) and the discovered dishes it is used in. Tapping a tile of either list that is a
// discovered dish opens that dish's card. Back, a tap beside the card or the phone's back key closes it.
class DishCard final : public Platform::CopyableComponent<DishCard>, public Platform::IInjectable {
public:
    DishCard() = default;
    // A copy keeps the scene data, not the collaborators or the tiles made for "Used in".
    DishCard(const DishCard& other);

    // Listens to its buttons and tiles and hides the card. Throws std::logic_error for missing scene data
    // or a second call.
    void Construct(const RecipeLibrarySystem::Cookbook& cookbook, const Platform::Input& input,
                   const Platform::Clock& clock);
    // Construct with the scene's cookbook, the input and the clock.
    void InjectFrom(const Platform::DiContainer& container) override;

    // Fills the card from a dish and shows it in front of the other windows. An undiscovered dish shows
    // nothing (its card is a secret until it is cooked).
    void ShowEntry(const RecipeLibrarySystem::CookbookEntry& entry);
    void Hide();
    bool IsShown() const { return GetSceneObject().ActiveSelf(); }
    // The dish shown last.
    const RecipeLibrarySystem::CookbookEntry* Entry() const { return _entry; }
    // Whether the back key closed the card in this frame (a window under it ignores that press).
    bool ClosedByBackKeyThisFrame() const;

    // Scene data.
    Platform::Image* Icon() const { return _icon.Get(); }
    void SetIcon(Platform::Image* icon) { _icon = icon; }
    Platform::Text* DishName() const { return _name.Get(); }
    void SetDishName(Platform::Text* name) { _name = name; }
    Platform::Text* Description() const { return _description.Get(); }
    void SetDescription(Platform::Text* description) { _description = description; }
    const std::vector<Platform::ObjectRef<CookbookCell>>& MadeFromCells() const { return _madeFromCells; }
    void SetMadeFromCells(const std::vector<CookbookCell*>& cells);
    // Where the "Used in" tiles are made, from the tile template; the text shown when there are none.
    Platform::Transform* UsedInRoot() const { return _usedInRoot.Get(); }
    void SetUsedInRoot(Platform::Transform* root) { _usedInRoot = root; }
    CookbookCell* UsedInTemplate() const { return _usedInTemplate.Get(); }
    void SetUsedInTemplate(CookbookCell* cell) { _usedInTemplate = cell; }
    Platform::SceneObject* UsedInNone() const { return _usedInNone.Get(); }
    void SetUsedInNone(Platform::SceneObject* none) { _usedInNone = none; }
    Platform::Button* BackButton() const { return _backButton.Get(); }
    void SetBackButton(Platform::Button* button) { _backButton = button; }
    // A button that covers the screen around the card (optional).
    Platform::Button* BackdropButton() const { return _backdropButton.Get(); }
    void SetBackdropButton(Platform::Button* button) { _backdropButton = button; }

    // The "Used in" tiles made so far (those past the dish's uses are hidden).
    std::vector<CookbookCell*> UsedInCells() const;

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    // While shown: the back key closes the card.
    void Update(float deltaTime) override;

private:
    void ListenToTile(CookbookCell& cell);
    void OpenTile(const CookbookCell& cell);

    Platform::ObjectRef<Platform::Image> _icon;
    Platform::ObjectRef<Platform::Text> _name;
    Platform::ObjectRef<Platform::Text> _description;
    std::vector<Platform::ObjectRef<CookbookCell>> _madeFromCells;
    Platform::ObjectRef<Platform::Transform> _usedInRoot;
    Platform::ObjectRef<CookbookCell> _usedInTemplate;
    Platform::ObjectRef<Platform::SceneObject> _usedInNone;
    Platform::ObjectRef<Platform::Button> _backButton;
    Platform::ObjectRef<Platform::Button> _backdropButton;

    const RecipeLibrarySystem::Cookbook* _cookbook = nullptr;
    const Platform::Input* _input = nullptr;
    const Platform::Clock* _clock = nullptr;
    const RecipeLibrarySystem::CookbookEntry* _entry = nullptr;
    std::vector<Platform::ObjectRef<CookbookCell>> _usedInCells;
    std::vector<Platform::Subscription> _subscriptions;
    std::optional<std::int64_t> _closedByBackKeyInFrame;
};

}  // namespace Game::Ui
