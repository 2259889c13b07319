/*
 * Mirrors the running level's progress in a LevelState and saves it on changes. The constructor
 * first copies the current items and reached goals, then subscribes, so later notifications extend
 * a complete copy. From then on new items, cooked results and reached goals are added to it and
 * the whole state is written again, until the confirmed result window ends the saving for good.
 */
#include "game/misc/level_state_recorder.h"

#include <algorithm>

namespace Game::Misc {

LevelStateRecorder::LevelStateRecorder(Platform::IPreferenceStore& preferences,
                                       const PlayerProfile& playerProfile,
                                       const Settings::Ingredients& ingredients,
                                       const InventorySystem::Inventory& inventory,
                                       const CookingSystem::CookingTable& cookingTable,
                                       const Quests::QuestManager& questManager,
                                       Events::Level::LevelMessenger& levelMessenger)
    : _preferences(preferences), _trash(ingredients.Trash()) {
    // The profile counts levels from 1, the stored state from 0: level 3 is kept as index 2.
    _state.levelIndex = playerProfile.CurrentLevelNum() - 1;
    for (const Settings::IIngredient* item : inventory.Contents()) {
        _state.inventory.push_back(item->Id());
    }
    for (const Settings::IIngredient* goal : questManager.GetLevelGoal()) {
        if (questManager.IsCompleted(goal->Id())) {
            _state.finishedGoals.push_back(goal->Id());
        }
    }
    _inventorySubscription = inventory.Contents().ObserveAdd().Subscribe(
        [this](const Platform::CollectionAddEvent<const Settings::IIngredient*>& added) {
            AddItem(added.Value);
        });
    _resultSubscription =
        cookingTable.Result().Subscribe([this](const Settings::IIngredient* result) { AddItem(result); });
    _goalSubscription = questManager.QuestCompleted().Subscribe([this](const std::string& goalId) {
        _state.finishedGoals.push_back(goalId);
        Save();
    });
    _afterResultShowSubscription = levelMessenger.Subscribe(this, &LevelStateRecorder::OnAfterResultShow);
}

void LevelStateRecorder::AddItem(const Settings::IIngredient* item) {
    // A cooked dish can arrive twice, as the table's result and later in the inventory; the search
    // makes the second arrival a no-op without another write.
    if (item == nullptr || item == _trash ||
        std::find(_state.inventory.begin(), _state.inventory.end(), item->Id()) != _state.inventory.end()) {
        return;
    }
    _state.inventory.push_back(item->Id());
    Save();
}

void LevelStateRecorder::OnAfterResultShow(const Events::Level::AfterResultShowEvent& /*evnt*/) {
    // Set so that a later item or goal cannot bring the deleted key back through Save.
    _levelDone = true;
    _preferences.DeleteKey(LevelState::LEVEL_STATE_KEY);
}

void LevelStateRecorder::Save() {
    // Nothing of a completed level is resumed: the next level starts fresh.
    if (!_levelDone) {
        _preferences.SetString(LevelState::LEVEL_STATE_KEY, _state.ToJson());
    }
}

}  // namespace Game::Misc
