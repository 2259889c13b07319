/*
 * Fills a detail card from a cookbook entry, shows it above its siblings and hides it again.
 * Construct has to run first: it stores the cookbook, input and clock and connects the clicks. A
 * click on a tile goes through OpenTile back into ShowEntry, so moving from dish to dish refills
 * this one card. The "Used in" tiles are made on demand, kept and reused by later entries.
 */
#include "game/ui/dish_card.h"

#include <stdexcept>

#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

// The listeners made by Construct capture `this`, so a copy can't share them. Its `_cookbook`
// stays null, which lets Construct run on the copy and connect it to its own buttons.
DishCard::DishCard(const DishCard& other)
    : CopyableComponent(other),
      _icon(other._icon),
      _name(other._name),
      _description(other._description),
      _madeFromCells(other._madeFromCells),
      _usedInRoot(other._usedInRoot),
      _usedInTemplate(other._usedInTemplate),
      _usedInNone(other._usedInNone),
      _backButton(other._backButton),
      _backdropButton(other._backdropButton) {}

void DishCard::InjectFrom(const Platform::DiContainer& container) {
    Construct(container.Resolve<RecipeLibrarySystem::Cookbook>(), container.Resolve<Platform::Input>(),
              container.Resolve<Platform::Clock>());
}

void DishCard::Construct(const RecipeLibrarySystem::Cookbook& cookbook, const Platform::Input& input,
                         const Platform::Clock& clock) {
    // `_cookbook` doubles as the "already constructed" flag. A second run would add another
    // listener to the same buttons.
    if (_cookbook != nullptr) {
        throw std::logic_error("DishCard: Construct was called twice; inject the card once");
    }
    // Checked before anything is stored, so a card that throws here still counts as not
    // constructed. The backdrop button, the "none" text and the made-from cells may be absent.
    if (!_icon || !_name || !_description || !_usedInRoot || !_usedInTemplate || !_backButton) {
        throw std::logic_error(
            "DishCard: scene data is missing; set 'icon', 'name', 'description', 'usedInRoot', "
            "'usedInTemplate' and 'backButton' in the scene");
    }
    _cookbook = &cookbook;
    _input = &input;
    _clock = &clock;
    _subscriptions.push_back(_backButton->OnClick().AddListener([this] { Hide(); }));
    if (Platform::Button* backdrop = _backdropButton.Get()) {
        _subscriptions.push_back(backdrop->OnClick().AddListener([this] { Hide(); }));
    }
    for (const auto& cell : _madeFromCells) {
        if (CookbookCell* tile = cell.Get()) {
            ListenToTile(*tile);
        }
    }
    Hide();
}

// Needs Construct first, since it queries `_cookbook`. The card keeps the address of `entry`, not
// a copy, so the entry must outlive that use. An undiscovered entry leaves the current content and
// visibility as they were.
void DishCard::ShowEntry(const RecipeLibrarySystem::CookbookEntry& entry) {
    if (!entry.Discovered()) {
        return;
    }
    _entry = &entry;
    _icon->SetSprite(entry.dish->Icon());
    _name->SetText(entry.dish->Name());
    _description->SetText(entry.dish->Description());

    const std::vector<const Settings::IIngredient*> items = _cookbook->MadeFrom(entry);
    // The number of these cells is fixed by the scene. With 3 items and 5 cells, the last two get
    // nullptr; items beyond the last cell are not shown.
    for (std::size_t i = 0; i < _madeFromCells.size(); ++i) {
        if (CookbookCell* cell = _madeFromCells[i].Get()) {
            cell->ShowItem(i < items.size() ? items[i] : nullptr);
        }
    }

    const std::vector<const RecipeLibrarySystem::CookbookEntry*> uses = _cookbook->UsedIn(entry);
    // The list grows but doesn't shrink: after dishes with 2 and then 5 uses it holds 5 tiles, and
    // a dish with 1 use passes nullptr to the other four. A tile is listened to once, when it is
    // made.
    while (_usedInCells.size() < uses.size()) {
        CookbookCell& cell =
            Platform::SceneObject::Instantiate(*_usedInTemplate, _usedInRoot->GetSceneObject());
        ListenToTile(cell);
        _usedInCells.emplace_back(&cell);
    }
    for (std::size_t i = 0; i < _usedInCells.size(); ++i) {
        if (CookbookCell* cell = _usedInCells[i].Get()) {
            cell->ShowDish(i < uses.size() ? uses[i] : nullptr);
        }
    }
    if (Platform::SceneObject* none = _usedInNone.Get()) {
        none->SetActive(uses.empty());
    }
    GetSceneObject().SetAsLastSibling();
    GetSceneObject().SetActive(true);
}

void DishCard::Hide() {
    GetSceneObject().SetActive(false);
}

// The frame number is empty until the back key first closes the card, and an empty optional equals
// no frame, so the answer is false until then.
bool DishCard::ClosedByBackKeyThisFrame() const {
    return _clock != nullptr && _closedByBackKeyInFrame == _clock->FrameCount();
}

std::vector<CookbookCell*> DishCard::UsedInCells() const {
    std::vector<CookbookCell*> cells;
    for (const auto& cell : _usedInCells) {
        if (CookbookCell* tile = cell.Get()) {
            cells.push_back(tile);
        }
    }
    return cells;
}

void DishCard::Update(float /*deltaTime*/) {
    if (_input != nullptr &&
        (_input->GetKeyDown(Platform::KeyCode::Back) || _input->GetKeyDown(Platform::KeyCode::Escape))) {
        _closedByBackKeyInFrame = _clock->FrameCount();
        Hide();
    }
}

void DishCard::ListenToTile(CookbookCell& cell) {
    if (Platform::Button* button = cell.TileButton()) {
        // The listener holds an ObjectRef, so a click after the tile is destroyed finds null. It
        // reads the tile's content at click time because ShowEntry refills the same tile with
        // other dishes.
        Platform::ObjectRef<CookbookCell> tile(&cell);
        _subscriptions.push_back(button->OnClick().AddListener([this, tile] {
            if (const CookbookCell* clicked = tile.Get()) {
                OpenTile(*clicked);
            }
        }));
    }
}

void DishCard::OpenTile(const CookbookCell& cell) {
    const RecipeLibrarySystem::CookbookEntry* entry = cell.Dish();
    // A tile showing an item has no entry of its own, so the item's id is looked up. If that finds
    // no discovered dish, the tap does nothing.
    if (entry == nullptr && cell.Item() != nullptr) {
        entry = _cookbook->FindDiscovered(cell.Item()->Id());
    }
    if (entry != nullptr && entry->Discovered()) {
        ShowEntry(*entry);
    }
}

// Call this before Construct, which is where these cells get their tap listeners.
void DishCard::SetMadeFromCells(const std::vector<CookbookCell*>& cells) {
    _madeFromCells.assign(cells.begin(), cells.end());
}

// `_usedInCells` is left out because a copy starts without such tiles. A new scene reference has
// to be added both here and in the copy constructor.
void DishCard::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_icon);
    map.Remap(_name);
    map.Remap(_description);
    for (auto& cell : _madeFromCells) {
        map.Remap(cell);
    }
    map.Remap(_usedInRoot);
    map.Remap(_usedInTemplate);
    map.Remap(_usedInNone);
    map.Remap(_backButton);
    map.Remap(_backdropButton);
}

}  // namespace Game::Ui
