/*
 * Turns parsed content records into catalog objects and stops with a ContentError at the first
 * rule they break. Load reads each file and passes its records to the matching Build function,
 * which refuses duplicate keys first; the table builders then check each record just before adding
 * it to the table that moves into the catalog object. The Build functions share no state and do
 * not compare one file's ids with another's, so each can run alone.
 */
#include "game/settings/content_loader.h"

#include <future>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game/settings/content_error.h"
#include "game/settings/content_reader.h"
#include "platform/core/threads.h"

namespace Game::Settings {
namespace {

void RefuseDuplicateKeys(std::string_view file, const DuplicateKeys& duplicates) {
    if (!duplicates.empty()) {
        const Platform::JsonLocator::DuplicateKey& first = duplicates.front();
        throw ContentError(ContentReader::Where(file, first.location) + first.pointer +
                           ": key occurs twice in its object; keep one of them");
    }
}

void RequireKeyIsId(std::string_view file, const Platform::JsonPlaces& places, const std::string& key,
                    const std::string& id, const RecordSource& source) {
    // For key "soup" with id "stew" the message names /recipes/soup/id, while line and column are
    // looked up for the record's own pointer, /recipes/soup.
    if (key != id) {
        throw ContentError(ContentReader::Where(file, places.Nearest(source.pointer)) + source.pointer +
                           "/id: the id \"" + id + "\" differs from its table key \"" + key +
                           "\"; they must be equal");
    }
    // Key and id are equal here, so the key is empty too. Without this check an empty ingredient
    // id would reach the Ingredients constructor, whose std::invalid_argument names no file or
    // place.
    if (id.empty()) {
        throw ContentError(ContentReader::Where(file, places.Nearest(source.pointer)) + source.pointer +
                           ": empty id");
    }
}

// The quest manager keys a level's goals by id: a repeated goal would leave the level uncompletable.
void RefuseRepeatedGoals(std::string_view file, const Platform::JsonPlaces& places,
                         const LevelRecord& level) {
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < level.goals.size(); ++i) {
        // insert reports false for an id already seen: the goals soup, bread, soup fail at i = 2,
        // giving /levels/0/goals/2 in the first level.
        if (!seen.insert(level.goals[i]).second) {
            const std::string pointer = level.source.pointer + "/goals/" + std::to_string(i);
            throw ContentError(ContentReader::Where(file, places.Nearest(pointer)) + pointer +
                               ": the goal \"" + level.goals[i] + "\" is listed twice; list each goal once");
        }
    }
}

}  // namespace

GameContent ContentLoader::Load(const std::filesystem::path& contentDir) {
    // The recipe file, the largest, is parsed meanwhile on a thread of its own where there is one. A
    // broken ingredient file is still the error reported first.
    auto recipeFile = std::async(Platform::HAS_WORKER_THREADS ? std::launch::async : std::launch::deferred,
                                 [&contentDir] { return ContentReader::ReadRecipes(contentDir); });
    // Braced initialisers run left to right, so errors surface in the order ingredients, recipes,
    // settings, levels. get() rethrows what the recipe read threw. If an earlier step throws, the
    // future's destructor still waits for a started thread, so contentDir stays valid for the
    // lambda's reference. In deferred mode the recipe file is read inside get(), on this thread.
    return GameContent{BuildIngredients(ContentReader::ReadIngredients(contentDir)),
                       BuildRecipes(recipeFile.get()),
                       BuildGameSettings(ContentReader::ReadGameSettings(contentDir)),
                       BuildLevels(ContentReader::ReadLevels(contentDir))};
}

Ingredients ContentLoader::BuildIngredients(const IngredientFile& file) {
    const std::string_view name = ContentReader::INGREDIENTS_FILE;
    RefuseDuplicateKeys(name, file.duplicateKeys);
    std::vector<Ingredient> table;
    table.reserve(file.ingredients.size());
    for (const IngredientRecord& record : file.ingredients) {
        RequireKeyIsId(name, file.places, record.key, record.id, record.source);
        table.emplace_back(record.id, record.name, record.isTool, record.description, record.icon);
    }
    // The trash entry has no id field in the file, so its id comes from the constant; it is never
    // a tool.
    Ingredient trash(std::string(Ingredients::TRASH_ID), file.trash.name, false, file.trash.description,
                     file.trash.icon);
    return Ingredients(std::move(table), std::move(trash));
}

Recipes ContentLoader::BuildRecipes(const RecipeFile& file) {
    const std::string_view name = ContentReader::RECIPES_FILE;
    RefuseDuplicateKeys(name, file.duplicateKeys);
    std::vector<Recipe> table;
    table.reserve(file.recipes.size());
    for (const RecipeRecord& record : file.recipes) {
        RequireKeyIsId(name, file.places, record.key, record.id, record.source);
        table.emplace_back(record.id, record.ingredients, record.result, record.description,
                           record.cookingTime);
    }
    return Recipes(std::move(table));
}

Levels ContentLoader::BuildLevels(const LevelFile& file) {
    const std::string_view name = ContentReader::LEVELS_FILE;
    RefuseDuplicateKeys(name, file.duplicateKeys);
    if (file.levels.empty()) {
        // Advancing past the last level wraps around by the level count.
        throw ContentError(std::string(name) + ": /levels: the level list is empty; add at least one level");
    }
    std::vector<LevelSettings> levels;
    levels.reserve(file.levels.size());
    for (const LevelRecord& record : file.levels) {
        // Only goals are checked for repeats; start is passed on as listed.
        RefuseRepeatedGoals(name, file.places, record);
        levels.emplace_back(record.goals, record.start);
    }
    return Levels(std::move(levels));
}

GameSettings ContentLoader::BuildGameSettings(const GameSettingsRecord& record) {
    RefuseDuplicateKeys(ContentReader::GAME_SETTINGS_FILE, record.duplicateKeys);
    // All four arguments are floats, so swapped ones would compile unnoticed; keep the
    // constructor's order.
    return GameSettings(record.defaultCookingTime, record.delayBeforeRecipeShow,
                        record.delayBeforeLevelCompleteShow, record.timeToCatchItemInScroll);
}

}  // namespace Game::Settings
