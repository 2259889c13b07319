/*
 * Tracks which of a level's goal dishes have been made and announces the level's start and end.
 * Goals are collected once at construction; afterwards they are ticked off either by recipe-used
 * events or by restoring saved ids. Both routes raise the same counter, and the one that makes it
 * equal to the number of goals starts the delayed completion task. A restore that comes before the
 * player has confirmed the start only sets a flag, which StartLevel picks up.
 */
#include "game/quests/quest_manager.h"

#include <stdexcept>

#include "platform/core/awaiters.h"
#include "platform/core/log.h"

namespace Game::Quests {

using Events::Level::BeforeResultShowEvent;
using Events::Level::LevelCompletedEvent;
using Events::Level::LevelStartedEvent;
using Events::Level::RecipeUsedEvent;
using Settings::IIngredient;

QuestManager::QuestManager(Events::Level::LevelMessenger& levelMessenger, const Settings::Levels& levels,
                           const Settings::Ingredients& ingredients, Misc::PlayerProfile& playerProfile,
                           const Settings::GameSettings& gameSettings, Platform::TaskScope& sceneTasks)
    : _levelMessenger(levelMessenger),
      _ingredients(ingredients),
      _playerProfile(playerProfile),
      _sceneTasks(sceneTasks),
      _levelCompleteDelay(gameSettings.DelayBeforeLevelCompleteShow()) {
    _recipeUsedSubscription = _levelMessenger.Subscribe(this, &QuestManager::OnRecipeUsed);
    // In list play the level is looked up by its 1-based number in the list given here. A daily
    // dish or free kitchen level is held by the profile itself, so it is taken from there.
    const Settings::LevelSettings* level = playerProfile.Mode() == Misc::PlayMode::Levels
                                               ? levels.GetLevel(playerProfile.CurrentLevelNum())
                                               : playerProfile.CurrentLevel();
    if (level == nullptr) {
        throw std::logic_error("QuestManager: level " + std::to_string(playerProfile.CurrentLevelNum()) +
                               " is not in the level list; build the profile from the same levels");
    }
    CollectRecipes(*level);
}

std::vector<const IIngredient*> QuestManager::GetLevelGoal() const {
    std::vector<const IIngredient*> goals;
    goals.reserve(_recipeCompletions.size());
    for (const auto& [id, info] : _recipeCompletions) {
        goals.push_back(info.Ingredient);
    }
    return goals;
}

void QuestManager::StartLevel() {
    _levelMessenger.RaiseEvent(LevelStartedEvent(_playerProfile.CurrentLevelNum()));
    // The started event goes out before the completion task begins. Clearing the flag first keeps
    // a second call from starting another completion.
    if (_completeOnStart) {
        _completeOnStart = false;
        _sceneTasks.Start(CompleteLevel());
    }
}

void QuestManager::RestoreCompletedGoals(std::span<const std::string> goalIds) {
    // Remembering the state before the loop keeps a repeated restore from completing the level
    // twice. With three goals and two restored, the count is 2 of 3 and nothing starts; the third
    // is then left to OnRecipeUsed.
    const bool wasComplete = AllGoalsReached();
    for (const std::string& goalId : goalIds) {
        for (auto& [id, info] : _recipeCompletions) {
            if (id == goalId && !info.IsCompleted) {
                info.IsCompleted = true;
                ++_questCompletedCount;
            }
        }
    }
    if (wasComplete || !AllGoalsReached()) {
        return;
    }
    if (_playerProfile.GameStartConfirmed()) {
        _sceneTasks.Start(CompleteLevel());
    } else {
        _completeOnStart = true;
    }
}

bool QuestManager::IsCompleted(const std::string& ingredientId) const {
    for (const auto& [id, info] : _recipeCompletions) {
        if (id == ingredientId) {
            return info.IsCompleted;
        }
    }
    return false;
}

void QuestManager::CollectRecipes(const Settings::LevelSettings& levelSettings) {
    for (const std::string& id : levelSettings.QuestResultIngredients()) {
        if (const IIngredient* ingredient = _ingredients.GetIngredient(id)) {
            _recipeCompletions.emplace_back(id, IngredientCompletionInfo(ingredient, false));
        } else {
            Platform::Log::Error("Incorrect ingredient id: " + id);
        }
    }
}

// Results that are no goal fall through the loop without effect, and a goal already ticked off
// returns before the counter, so cooking the same dish again cannot complete the level a second
// time.
void QuestManager::OnRecipeUsed(const RecipeUsedEvent& evnt) {
    const std::string& resultId = evnt.Recipe->ResultIngredient();
    for (auto& [id, info] : _recipeCompletions) {
        if (id != resultId) {
            continue;
        }
        if (info.IsCompleted) {
            return;
        }
        // Set before the id is emitted, so a subscriber that asks IsCompleted for it gets true.
        info.IsCompleted = true;
        _questCompleted.OnNext(info.Ingredient->Id());
        ++_questCompletedCount;
        if (AllGoalsReached()) {
            _sceneTasks.Start(CompleteLevel());
        }
        return;
    }
}

bool QuestManager::AllGoalsReached() const {
    // A level without goals never completes.
    return !_recipeCompletions.empty() && _questCompletedCount == static_cast<int>(_recipeCompletions.size());
}

// Runs as a task in the scene's scope. The level and its number are read from the profile after
// the delay, not when the last goal was reached.
Platform::Task QuestManager::CompleteLevel() {
    co_await Platform::WaitSeconds(_levelCompleteDelay);
    _levelMessenger.RaiseEvent(BeforeResultShowEvent(_playerProfile.CurrentLevelNum()));
    _levelMessenger.RaiseEvent(
        LevelCompletedEvent(_playerProfile.CurrentLevel(), _playerProfile.CurrentLevelNum()));
}

}  // namespace Game::Quests
