#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "game/settings/content_records.h"
#include "game/settings/json_document.h"

namespace Game::Settings {

// Reads the catalog files of a content folder into records. Each Read function throws ContentError
// with one line ("catalog/recipes.json:12:22: /recipes/soup/cookingTime: expected a number") when the
// file is missing, is not JSON or does not fit its format. Duplicate keys and key/id mismatches are
// reported in the records, not thrown: the loader refuses them, the checker lists them all.
class ContentReader {
public:
    static constexpr std::string_view INGREDIENTS_FILE = "catalog/ingredients.json";
    static constexpr std::string_view RECIPES_FILE = "catalog/recipes.json";
    static constexpr std::string_view LEVELS_FILE = "catalog/levels.json";
    static constexpr std::string_view GAME_SETTINGS_FILE = "catalog/game_settings.json";

    // {"trash": {name, description, icon}, "ingredients": {key: {id, name, isTool?, description, icon}}}
    static IngredientFile ReadIngredients(const std::filesystem::path& contentDir);
    // {"recipes": {key: {id, ingredients: [ids], result, description, cookingTime}}}
    static RecipeFile ReadRecipes(const std::filesystem::path& contentDir);
    // {"levels": [{goals: [ids], start: [ids]}]}
    static LevelFile ReadLevels(const std::filesystem::path& contentDir);
    // {defaultCookingTime, delayBeforeRecipeShow, delayBeforeLevelCompleteShow, timeToCatchItemInScroll}
    static GameSettingsRecord ReadGameSettings(const std::filesystem::path& contentDir);

    // The same from a parsed document: the entry points for content that is not in a folder.
    static IngredientFile ParseIngredients(JsonDocument document);
    static RecipeFile ParseRecipes(JsonDocument document);
    static LevelFile ParseLevels(JsonDocument document);
    static GameSettingsRecord ParseGameSettings(JsonDocument document);

    // "file:line:column: " for a place in a content file, as every content message starts.
    static std::string Where(std::string_view file, Platform::TextLocation location);
};

}  // namespace Game::Settings
