/*
 * Wires the header's hint button to the hint service and shows what the service publishes. Control
 * runs in a loop: a click calls RequestHint, and the service answers through its streams, which
 * this view turns into badge text, glowing inventory cells and a description line. Construct does
 * the wiring, and InjectFrom calls it only when the container has a HintService.
 */
#include "game/ui/hint_button_view.h"

#include <stdexcept>
#include <string>

#include "game/ui/hint_glow.h"
#include "platform/injection/di_container.h"

namespace Game::Ui {

void HintButtonView::InjectFrom(const Platform::DiContainer& container) {
    if (HintService* hints = container.TryResolve<HintService>()) {
        Construct(*hints, container.TryResolve<InventoryView>(), container.TryResolve<ICookingTableView>(),
                  container.TryResolve<Sound::GameSounds>());
    }
}

void HintButtonView::Construct(HintService& hints, InventoryView* inventoryView,
                               ICookingTableView* cookingTableView, Sound::GameSounds* sounds) {
    const GameHeader* header = GetComponent<GameHeader>();
    // Checked before anything is stored or subscribed, so a throw leaves the view as it was.
    if (header == nullptr || header->HintButton() == nullptr) {
        throw std::logic_error("HintButtonView: no GameHeader with a hint button on '" +
                               GetSceneObject().Name() + "'; put the view next to the header");
    }
    // The listeners below use these members, so they are set before the first one is added.
    _hints = &hints;
    _inventoryView = inventoryView;
    _cookingTableView = cookingTableView;
    _sounds = sounds;
    _clickSubscription = header->HintButton()->OnClick().AddListener([this] { _hints->RequestHint(); });
    _hintsLeftSubscription = hints.HintsLeft().Subscribe([this](int left) { ShowHintsLeft(left); });
    _highlightSubscription =
        hints.Highlights().Subscribe([this](const HintHighlight& h) { ShowHighlight(h); });
    _messageSubscription = hints.Messages().Subscribe([this](const std::string& text) {
        if (_cookingTableView != nullptr) {
            _cookingTableView->ShowDescription(text);
        }
    });
}

void HintButtonView::ShowHintsLeft(int hints) {
    const GameHeader* header = GetComponent<GameHeader>();
    if (Platform::Text* badge = header != nullptr ? header->HintBadgeText() : nullptr) {
        // Two hints left give "2"; none gives the ad mark.
        badge->SetText(hints > 0 ? std::to_string(hints) : std::string(AD_MARK));
    }
}

void HintButtonView::ShowHighlight(const HintHighlight& highlight) {
    InventoryView* inventory = _inventoryView.Get();
    if (inventory == nullptr) {
        return;
    }
    // The old glow goes out first, so an empty highlight, such as the one sent when an item is
    // added, just darkens the inventory.
    HintGlow::PutOutAll(inventory->GetSceneObject());
    for (const std::string& id : highlight.itemIds) {
        for (ItemCellView* cell : inventory->ToolCells()) {
            // Each tool cell showing the id lights up, not just the first match.
            if (cell != nullptr && cell->Ingredient() != nullptr && cell->Ingredient()->Id() == id) {
                HintGlow::Light(*cell, highlight.wholeRecipe);
            }
        }
        for (std::size_t i = 0; i < inventory->IngredientCellCount(); ++i) {
            ItemCellView& cell = inventory->IngredientCellAt(i);
            if (cell.Ingredient() != nullptr && cell.Ingredient()->Id() == id) {
                HintGlow::Light(cell, highlight.wholeRecipe);
            }
        }
    }
    if (!highlight.itemIds.empty() && _sounds != nullptr) {
        _sounds->PlayUi(Sound::GameSound::Hint);
    }
}

}  // namespace Game::Ui
