/*
 * Maps the catalog's JSON files to plain records without judging what the ids in them mean. A Read
 * function loads the document and hands it to the matching Parse function, which owns it, walks
 * down from the root and gives its checks the JSON pointer of the object at hand, so that a
 * failure can name the place. Duplicate keys and places travel out with the records for later
 * messages. A failed shape check throws, so no partly filled result is returned.
 */
#include "game/settings/content_reader.h"

#include "platform/json/json_file.h"

namespace Game::Settings {
using Json = JsonDocument::Json;

// ContentLoader's errors and the Findings class both build their place prefix here, so their lines
// start alike.
std::string ContentReader::Where(std::string_view file, Platform::TextLocation location) {
    return Platform::JsonFile::Where(file, location);
}

IngredientFile ContentReader::ReadIngredients(const std::filesystem::path& contentDir) {
    return ParseIngredients(JsonDocument::Read(contentDir, INGREDIENTS_FILE));
}

RecipeFile ContentReader::ReadRecipes(const std::filesystem::path& contentDir) {
    return ParseRecipes(JsonDocument::Read(contentDir, RECIPES_FILE));
}

LevelFile ContentReader::ReadLevels(const std::filesystem::path& contentDir) {
    return ParseLevels(JsonDocument::Read(contentDir, LEVELS_FILE));
}

GameSettingsRecord ContentReader::ReadGameSettings(const std::filesystem::path& contentDir) {
    return ParseGameSettings(JsonDocument::Read(contentDir, GAME_SETTINGS_FILE));
}

IngredientFile ContentReader::ParseIngredients(JsonDocument doc) {
    const Json& root = doc.Object(doc.Root(), "");
    doc.OnlyFields(root, "", {"trash", "ingredients"});

    IngredientFile file;
    // Recorded but not acted on: a wrong shape further down throws first, so a file with both
    // faults is reported for its shape.
    file.duplicateKeys = doc.DuplicateKeys();

    const std::string trashPointer = "/trash";
    const Json& trash = doc.Object(doc.Member(root, "", "trash"), trashPointer);
    doc.OnlyFields(trash, trashPointer, {"name", "description", "icon"});
    file.trash.name = doc.String(trash, trashPointer, "name");
    file.trash.description = doc.String(trash, trashPointer, "description");
    file.trash.icon = doc.String(trash, trashPointer, "icon");
    file.trash.source = RecordSource{trashPointer};

    const std::string tablePointer = "/ingredients";
    const Json& table = doc.Object(doc.Member(root, "", "ingredients"), tablePointer);
    for (auto it = table.begin(); it != table.end(); ++it) {
        // A key is free text, and "/" and "~" have a meaning of their own in a JSON pointer, so
        // this step is built by Child. A level index holds digits only, and ParseLevels simply
        // appends it.
        const std::string pointer = JsonDocument::Child(tablePointer, it.key());
        const Json& entry = doc.Object(it.value(), pointer);
        // isTool is the one optional field here, so a misspelling such as "istool" would read as
        // false; the field list is what catches it.
        doc.OnlyFields(entry, pointer, {"id", "name", "isTool", "description", "icon"});
        IngredientRecord record;
        record.key = it.key();
        record.id = doc.String(entry, pointer, "id");
        record.name = doc.String(entry, pointer, "name");
        record.isTool = doc.OptionalBool(entry, pointer, "isTool", false);
        record.description = doc.String(entry, pointer, "description");
        record.icon = doc.String(entry, pointer, "icon");
        record.source = RecordSource{pointer};
        file.ingredients.push_back(std::move(record));
    }
    // Taken after the last check, so the checks above run on a document that still holds its
    // places.
    file.places = doc.TakePlaces();
    return file;
}

// Works like ParseIngredients over a single table. Whether the ingredient and result ids name real
// entries is not looked at here.
RecipeFile ContentReader::ParseRecipes(JsonDocument doc) {
    const Json& root = doc.Object(doc.Root(), "");
    doc.OnlyFields(root, "", {"recipes"});

    RecipeFile file;
    file.duplicateKeys = doc.DuplicateKeys();
    const std::string tablePointer = "/recipes";
    const Json& table = doc.Object(doc.Member(root, "", "recipes"), tablePointer);
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::string pointer = JsonDocument::Child(tablePointer, it.key());
        const Json& entry = doc.Object(it.value(), pointer);
        doc.OnlyFields(entry, pointer, {"id", "ingredients", "result", "description", "cookingTime"});
        RecipeRecord record;
        record.key = it.key();
        record.id = doc.String(entry, pointer, "id");
        record.ingredients = doc.IdList(entry, pointer, "ingredients");
        record.result = doc.String(entry, pointer, "result");
        record.description = doc.String(entry, pointer, "description");
        record.cookingTime = doc.Seconds(entry, pointer, "cookingTime");
        record.source = RecordSource{pointer};
        file.recipes.push_back(std::move(record));
    }
    file.places = doc.TakePlaces();
    return file;
}

LevelFile ContentReader::ParseLevels(JsonDocument doc) {
    const Json& root = doc.Object(doc.Root(), "");
    doc.OnlyFields(root, "", {"levels"});

    LevelFile file;
    file.duplicateKeys = doc.DuplicateKeys();
    const std::string listPointer = "/levels";
    const Json& list = doc.Member(root, "", "levels");
    // The loop indexes by number, so an object such as {"levels": {}} has to be stopped before it.
    doc.Expect(list, listPointer, list.is_array(), "an array of levels");
    // An empty list passes and gives no records; ContentLoader::BuildLevels is what refuses it.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Levels have no key, so the index identifies them: the third one is /levels/2.
        const std::string pointer = listPointer + "/" + std::to_string(i);
        const Json& entry = doc.Object(list[i], pointer);
        doc.OnlyFields(entry, pointer, {"goals", "start"});
        LevelRecord record;
        record.goals = doc.IdList(entry, pointer, "goals");
        record.start = doc.IdList(entry, pointer, "start");
        record.source = RecordSource{pointer};
        file.levels.push_back(std::move(record));
    }
    file.places = doc.TakePlaces();
    return file;
}

GameSettingsRecord ContentReader::ParseGameSettings(JsonDocument doc) {
    const Json& root = doc.Object(doc.Root(), "");
    // The settings sit directly in the root object, so there is no table to walk and no
    // RecordSource to fill.
    doc.OnlyFields(root, "",
                   {"defaultCookingTime", "delayBeforeRecipeShow", "delayBeforeLevelCompleteShow",
                    "timeToCatchItemInScroll"});
    GameSettingsRecord record;
    record.duplicateKeys = doc.DuplicateKeys();
    record.defaultCookingTime = doc.Seconds(root, "", "defaultCookingTime");
    record.delayBeforeRecipeShow = doc.Seconds(root, "", "delayBeforeRecipeShow");
    record.delayBeforeLevelCompleteShow = doc.Seconds(root, "", "delayBeforeLevelCompleteShow");
    record.timeToCatchItemInScroll = doc.Seconds(root, "", "timeToCatchItemInScroll");
    record.places = doc.TakePlaces();
    return record;
}

}  // namespace Game::Settings
