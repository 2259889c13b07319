#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/events/level_messenger.h"
#include "game/misc/player_profile.h"
#include "game/settings/game_settings.h"
#include "game/settings/ingredient.h"
#include "game/settings/ingredients.h"
#include "game/settings/level_settings.h"
#include "game/settings/levels.h"
#include "platform/core/task.h"
#include "platform/core/task_scope.h"
#include "platform/reactive/observable.h"
#include "platform/reactive/subject.h"

namespace Game::Quests {

// The current level's goals: ticks a goal off when a recipe with that result is used, and once every
// goal is reached raises BeforeResultShowEvent and LevelCompletedEvent after the completion delay. It
// also raises LevelStartedEvent when the start of play is confirmed. One per level, in the scene scope;
// its completion delay runs in `sceneTasks`, which must end no later than the manager is destroyed.
class QuestManager {
public:
    struct IngredientCompletionInfo {
        IngredientCompletionInfo(const Settings::IIngredient* ingredient, bool isCompleted)
            : Ingredient(ingredient), IsCompleted(isCompleted) {}

        const Settings::IIngredient* Ingredient;
        bool IsCompleted;
    };

    // Collects the goals of the profile's current level; a goal id missing from the catalog is logged
    // ("Incorrect ingredient id: <id>") and left out.
    QuestManager(Events::Level::LevelMessenger& levelMessenger, const Settings::Levels& levels,
                 const Settings::Ingredients& ingredients, Misc::PlayerProfile& playerProfile,
                 const Settings::GameSettings& gameSettings, Platform::TaskScope& sceneTasks);
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    // A new list of the goal ingredients in goal order, reached or not.
    std::vector<const Settings::IIngredient*> GetLevelGoal() const;
    // Raises LevelStartedEvent for the current level (the start window calls it). A resumed level whose
    // goals were all reached before starts its completion then.
    void StartLevel();
    // Marks the goals reached in an earlier run of this level (ids that are no goal are ignored), without
    // emitting them on QuestCompleted. When that reaches every goal, the level completes as usual after the
    // delay, counted from the confirmed start of play (from now when it was already confirmed).
    void RestoreCompletedGoals(std::span<const std::string> goalIds);
    // The id of each goal when it is reached; no history.
    const Platform::IObservable<std::string>& QuestCompleted() const { return _questCompleted; }

    // Whether the goal with this ingredient id has been reached; false for an id that is no goal.
    bool IsCompleted(const std::string& ingredientId) const;

private:
    void CollectRecipes(const Settings::LevelSettings& levelSettings);
    void OnRecipeUsed(const Events::Level::RecipeUsedEvent& evnt);
    bool AllGoalsReached() const;
    Platform::Task CompleteLevel();

    Events::Level::LevelMessenger& _levelMessenger;
    const Settings::Ingredients& _ingredients;
    Misc::PlayerProfile& _playerProfile;
    Platform::TaskScope& _sceneTasks;
    Platform::Subject<std::string> _questCompleted;
    // In the order of the level's goal list; a level has a handful of goals, so a walk finds one.
    std::vector<std::pair<std::string, IngredientCompletionInfo>> _recipeCompletions;
    int _questCompletedCount = 0;
    // Every goal was restored as reached; the completion waits for the start of play.
    bool _completeOnStart = false;
    float _levelCompleteDelay = 0.0f;
    Tarnel::EventSystem::EventSubscription _recipeUsedSubscription;
};

}  // namespace Game::Quests
