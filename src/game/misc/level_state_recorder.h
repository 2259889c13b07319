#pragma once

#include <string>
#include <vector>

#include "game/cooking/cooking_table.h"
#include "game/events/level_messenger.h"
#include "game/inventory/inventory.h"
#include "game/misc/level_state.h"
#include "game/misc/player_profile.h"
#include "game/quests/quest_manager.h"
#include "game/settings/ingredients.h"
#include "platform/reactive/subscription.h"
#include "platform/storage/preference_store.h"

namespace Game::Misc {

// Writes the level's state (LevelState) to the preference store in the frame of every change, so that
// the store's end-of-frame commit keeps it even if the process is killed right after: an item arriving
// in the inventory, a cooked result shown on the table (it counts as the inventory's at once, as it
// returns there), a goal reached. Confirming the level-completed window deletes the state, in the frame
// that stores the next level's index. One per level, in the scene scope; everything it follows must
// outlive it.
class LevelStateRecorder final {
public:
    // Starts from what the model holds now (a resumed level's restored items and goals).
    LevelStateRecorder(Platform::IPreferenceStore& preferences, const PlayerProfile& playerProfile,
                       const Settings::Ingredients& ingredients, const InventorySystem::Inventory& inventory,
                       const CookingSystem::CookingTable& cookingTable,
                       const Quests::QuestManager& questManager,
                       Events::Level::LevelMessenger& levelMessenger);
    LevelStateRecorder(const LevelStateRecorder&) = delete;
    LevelStateRecorder& operator=(const LevelStateRecorder&) = delete;

    // The state as last written (or as it would be written).
    const LevelState& State() const { return _state; }

private:
    void AddItem(const Settings::IIngredient* item);
    void OnAfterResultShow(const Events::Level::AfterResultShowEvent& evnt);
    void Save();

    Platform::IPreferenceStore& _preferences;
    const Settings::IIngredient* _trash;
    LevelState _state;
    bool _levelDone = false;
    Platform::Subscription _inventorySubscription;
    Platform::Subscription _resultSubscription;
    Platform::Subscription _goalSubscription;
    Tarnel::EventSystem::EventSubscription _afterResultShowSubscription;
};

}  // namespace Game::Misc
