#pragma once

#include "game/settings/level_settings.h"
#include "game/settings/recipe.h"

// Level events: what the model, the windows, advertising and analytics tell each other during a level,
// raised on the LevelMessenger. Level numbers are 1-based (the profile's CurrentLevelNum).
namespace Game::Events::Level {

// Marker of every level event.
class ILevelEvent {
protected:
    ILevelEvent() = default;
    ~ILevelEvent() = default;
};

// The player confirmed the start of play: once per run, for the level the run begins with.
struct LevelStartedEvent final : ILevelEvent {
    explicit LevelStartedEvent(int levelNum) : LevelNum(levelNum) {}

    const int LevelNum;
};

// Every goal of the level has been reached and the completion delay has passed.
struct LevelCompletedEvent final : ILevelEvent {
    // levelSettings: the completed level (never nullptr in play).
    LevelCompletedEvent(const Settings::LevelSettings* levelSettings, int levelNum)
        : LevelNum(levelNum), Level(levelSettings) {}

    const int LevelNum;
    const Settings::LevelSettings* const Level;
};

// Raised right before LevelCompletedEvent, with the same level number.
struct BeforeResultShowEvent final : ILevelEvent {
    explicit BeforeResultShowEvent(int completedLevelNum) : CompletedLevelNum(completedLevelNum) {}

    const int CompletedLevelNum;
};

// The player confirmed the level-completed window; the level's scene is about to be replaced.
struct AfterResultShowEvent final : ILevelEvent {
    explicit AfterResultShowEvent(int completedLevelNum) : CompletedLevelNum(completedLevelNum) {}

    const int CompletedLevelNum;
};

// A recipe was used for the first time (the new-recipe window shows it).
struct RecipeResearchedEvent final : ILevelEvent {
    explicit RecipeResearchedEvent(const Settings::IRecipe* recipe) : Recipe(recipe) {}

    const Settings::IRecipe* const Recipe;
};

// A cooked recipe's result was confirmed (after the acknowledgement, for a new recipe).
struct RecipeUsedEvent final : ILevelEvent {
    explicit RecipeUsedEvent(const Settings::IRecipe* recipe) : Recipe(recipe) {}

    const Settings::IRecipe* const Recipe;
};

}  // namespace Game::Events::Level
