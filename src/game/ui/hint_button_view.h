#pragma once

#include <vector>

#include "game/sound/game_sounds.h"
#include "game/ui/game_header.h"
#include "game/ui/hint_service.h"
#include "game/ui/i_cooking_table_view.h"
#include "game/ui/inventory_view.h"
#include "platform/injection/lifecycle.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"

namespace Game::Ui {

// The header's hint button at work: a tap asks the hint service for a hint, the badge shows the free
// hints left (or an ad mark when a hint costs an ad), the items a hint points at glow in the
// inventory, and the hint's words go to the table's description line, with the hint clip. Sits on
// the object of the GameHeader.
class HintButtonView final : public Platform::CopyableComponent<HintButtonView>,
                             public Platform::IInjectable {
public:
    // What the badge shows when no free hint is left.
    static constexpr std::string_view AD_MARK = "Ad";

    HintButtonView() = default;
    // A copy takes no set-up.
    HintButtonView(const HintButtonView&) : HintButtonView() {}

    // Takes the hint service, the two play-field views and the game's sounds (if any) of the container; a
    // scope without a hint service leaves the button without a job.
    void InjectFrom(const Platform::DiContainer& container) override;
    // Wires the header's button and badge. Throws std::logic_error without a GameHeader on the object.
    void Construct(HintService& hints, InventoryView* inventoryView, ICookingTableView* cookingTableView,
                   Sound::GameSounds* sounds);

private:
    void ShowHintsLeft(int hints);
    void ShowHighlight(const HintHighlight& highlight);

    HintService* _hints = nullptr;
    Platform::ObjectRef<InventoryView> _inventoryView;
    ICookingTableView* _cookingTableView = nullptr;
    Sound::GameSounds* _sounds = nullptr;
    Platform::Subscription _clickSubscription;
    Platform::Subscription _hintsLeftSubscription;
    Platform::Subscription _highlightSubscription;
    Platform::Subscription _messageSubscription;
};

}  // namespace Game::Ui
