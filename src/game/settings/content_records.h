#pragma once

#include <string>
#include <vector>

#include "platform/json/json_places.h"

namespace Game::Settings {

// The content files as read from disk, before the catalog is built: every record keeps its table key
// and its JSON pointer, and every file its text (`places`), so that the loader and the checker can name
// the place of a record when they report it.

using DuplicateKeys = std::vector<Platform::JsonLocator::DuplicateKey>;

struct RecordSource {
    std::string pointer;  // "/recipes/tomato_soup"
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
    DuplicateKeys duplicateKeys;
    Platform::JsonPlaces places;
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
    DuplicateKeys duplicateKeys;
    Platform::JsonPlaces places;
};

struct LevelRecord {
    std::vector<std::string> goals;
    std::vector<std::string> start;
    RecordSource source;
};

struct LevelFile {
    std::vector<LevelRecord> levels;  // in play order
    DuplicateKeys duplicateKeys;
    Platform::JsonPlaces places;
};

struct GameSettingsRecord {
    float defaultCookingTime = 0.0f;
    float delayBeforeRecipeShow = 0.0f;
    float delayBeforeLevelCompleteShow = 0.0f;
    float timeToCatchItemInScroll = 0.0f;
    DuplicateKeys duplicateKeys;
    Platform::JsonPlaces places;
};

}  // namespace Game::Settings
