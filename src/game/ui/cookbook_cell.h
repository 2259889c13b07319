#pragma once

#include "game/recipe_library/cookbook.h"
#include "game/settings/ingredient.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// One picture-and-name tile of the cookbook and of the dish card: a discovered dish or a plain item
// shows its icon and name; an undiscovered dish shows its icon as a grey silhouette and "?". The tile's
// button is the whole tile; its owner listens to it. Showing the same thing again changes nothing, so a
// recycled tile costs nothing until it shows something else.
class CookbookCell final : public Platform::CopyableComponent<CookbookCell> {
public:
    static constexpr const char* UNKNOWN_NAME = "?";

    CookbookCell() = default;
    // A copy keeps the scene data and the look, not what it shows.
    CookbookCell(const CookbookCell& other);

    // Shows a dish (nullptr hides the tile).
    void ShowDish(const RecipeLibrarySystem::CookbookEntry* entry);
    // Shows a plain item, e.g. an ingredient of a recipe (nullptr hides the tile).
    void ShowItem(const Settings::IIngredient* item);

    // What the tile shows: the dish (nullptr for an item or nothing), or the item.
    const RecipeLibrarySystem::CookbookEntry* Dish() const { return _dish; }
    const Settings::IIngredient* Item() const { return _item; }
    // Whether the tile shows the undiscovered look.
    bool ShowsSilhouette() const { return _silhouetteShown; }

    // Scene data.
    Platform::Image* Icon() const { return _icon.Get(); }
    void SetIcon(Platform::Image* icon) { _icon = icon; }
    Platform::Text* Label() const { return _label.Get(); }
    void SetLabel(Platform::Text* label) { _label = label; }
    Platform::Button* TileButton() const { return _button.Get(); }
    void SetTileButton(Platform::Button* button) { _button = button; }
    // The icon's tint in the undiscovered look.
    const Platform::Color& SilhouetteColor() const { return _silhouetteColor; }
    void SetSilhouetteColor(const Platform::Color& color) { _silhouetteColor = color; }

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Show(const Settings::IIngredient* item, bool silhouette);

    Platform::ObjectRef<Platform::Image> _icon;
    Platform::ObjectRef<Platform::Text> _label;
    Platform::ObjectRef<Platform::Button> _button;
    Platform::Color _silhouetteColor{0.55f, 0.5f, 0.45f, 0.55f};
    Platform::Material _silhouette{Platform::Material::GREYSCALE_SHADER};
    const RecipeLibrarySystem::CookbookEntry* _dish = nullptr;
    const Settings::IIngredient* _item = nullptr;
    bool _silhouetteShown = false;
    bool _shown = false;
    // Whether the tile shows what the fields above say (not yet, for a fresh copy of the template).
    bool _applied = false;
};

}  // namespace Game::Ui
