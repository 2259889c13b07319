#pragma once

#include <string>
#include <vector>

#include "game/settings/json_locator.h"

namespace Game::Settings {

// The content files as read from disk, before the catalog is built: every record keeps its table key,
// its JSON pointer and its place in the file, so that the loader and the checker can name them.

struct RecordSource {
    std::string pointer;  // "/recipes/tomato_soup"
    TextLocation location;
};

struct IngredientRecord {
    std::string key;
    std::string id;
    std::string name;
    bool isTool = false;
    std::string description;
    std::string icon;
    RecordSource source;
};

struct TrashRecord {
    std::string name;
    std::string description;
    std::string icon;
    RecordSource source;
};

struct IngredientFile {
    TrashRecord trash;
    std::vector<IngredientRecord> ingredients;  // in file order
    std::vector<JsonLocator::DuplicateKey> duplicateKeys;
};

struct RecipeRecord {
    std::string key;
    std::string id;
    std::vector<std::string> ingredients;
    std::string result;
    std::string description;
    float cookingTime = 0.0f;
    RecordSource source;
};

struct RecipeFile {
    std::vector<RecipeRecord> recipes;  // in file (table) order
    std::vector<JsonLocator::DuplicateKey> duplicateKeys;
};

struct LevelRecord {
    std::vector<std::string> goals;
    std::vector<std::string> start;
    RecordSource source;
};

struct LevelFile {
    std::vector<LevelRecord> levels;  // in play order
    std::vector<JsonLocator::DuplicateKey> duplicateKeys;
};

struct GameSettingsRecord {
    float defaultCookingTime = 0.0f;
    float delayBeforeRecipeShow = 0.0f;
    float delayBeforeLevelCompleteShow = 0.0f;
    float timeToCatchItemInScroll = 0.0f;
    std::vector<JsonLocator::DuplicateKey> duplicateKeys;
};

}  // namespace Game::Settings
