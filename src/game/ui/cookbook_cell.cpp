/*
 * Fills one tile from a dish or a plain item. ShowDish and ShowItem record the dish, then go
 * through Show, which compares the request with the last one applied and, if it differs, updates
 * visibility, icon and label. A null request only hides the tile.
 */
#include "game/ui/cookbook_cell.h"

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

CookbookCell::CookbookCell(const CookbookCell& other)
    : CopyableComponent(other),
      _icon(other._icon),
      _label(other._label),
      _button(other._button),
      _silhouetteColor(other._silhouetteColor) {}

void CookbookCell::ShowDish(const RecipeLibrarySystem::CookbookEntry* entry) {
    _dish = entry;
    Show(entry != nullptr ? entry->dish : nullptr, entry != nullptr && !entry->Discovered());
}

void CookbookCell::ShowItem(const Settings::IIngredient* item) {
    _dish = nullptr;
    Show(item, false);
}

void CookbookCell::Show(const Settings::IIngredient* item, bool silhouette) {
    const bool shown = item != nullptr;
    // _applied lets the first call on a fresh copy through even for null: the other fields already
    // match a hidden tile, yet its object may still be active like the template's.
    if (_applied && shown == _shown && item == _item && silhouette == _silhouetteShown) {
        return;
    }
    _applied = true;
    _item = item;
    _shown = shown;
    _silhouetteShown = silhouette;
    GetSceneObject().SetActive(shown);
    if (!shown) {
        return;
    }
    if (Platform::Image* icon = _icon.Get()) {
        icon->SetSprite(item->Icon());
        // The material belongs to this tile, so the pointer is good only while the tile lives.
        icon->SetMaterial(silhouette ? &_silhouette : nullptr);
        icon->SetColor(silhouette ? _silhouetteColor : Platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    if (Platform::Text* label = _label.Get()) {
        label->SetText(silhouette ? std::string_view(UNKNOWN_NAME) : std::string_view(item->Name()));
    }
}

void CookbookCell::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_icon);
    map.Remap(_label);
    map.Remap(_button);
}

}  // namespace Game::Ui
