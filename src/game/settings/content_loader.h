#pragma once

#include <filesystem>

#include "game/settings/content_records.h"
#include "game/settings/game_settings.h"
#include "game/settings/ingredients.h"
#include "game/settings/levels.h"
#include "game/settings/recipes.h"

namespace Game::Settings {

// The catalog of one content folder. Lives for the run; the scopes register references to its parts.
struct GameContent {
    Ingredients ingredients;
    Recipes recipes;
    GameSettings gameSettings;
    Levels levels;
};

// Builds the catalog objects from a content folder. Everything that would break the catalog's rules
// stops the load with a ContentError (one line: file, place, what): unreadable or malformed files,
// keys that occur twice, table keys that differ from their record's id, an empty level list, a goal
// listed twice in one level.
// Problems the game tolerates at run time (unknown ids in levels, for instance) are left to the
// systems that log them, and to the content checker.
class ContentLoader {
public:
    // Reads and builds everything; the catalogs still need their Initialize() once their scope is built.
    static GameContent Load(const std::filesystem::path& contentDir);

    static Ingredients BuildIngredients(const IngredientFile& file);
    static Recipes BuildRecipes(const RecipeFile& file);
    static Levels BuildLevels(const LevelFile& file);
    static GameSettings BuildGameSettings(const GameSettingsRecord& record);
};

}  // namespace Game::Settings
