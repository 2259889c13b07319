#include "game/settings/content_reader.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "game/settings/content_error.h"

namespace Game::Settings {
namespace {

using Json = nlohmann::ordered_json;

// What a parse error says, without the library's prefix and its own (less precise) position.
std::string ParseErrorText(const std::string& what) {
    const std::size_t column = what.find("column ");
    if (column != std::string::npos) {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string::npos) {
            return what.substr(colon + 2);
        }
    }
    return what;
}

// One parsed content file with the means to name places in it.
class Document {
public:
    Document(const std::filesystem::path& contentDir, std::string_view file) : _file(file) {
        std::ifstream in(contentDir / std::filesystem::path(std::string(file)), std::ios::binary);
        if (!in) {
            const int error = errno;
            throw ContentError(std::string(file) + ": cannot open (" +
                               (error != 0 ? std::strerror(error) : "unreadable") + ")");
        }
        std::ostringstream text;
        text << in.rdbuf();
        _text = text.str();
        try {
            _root = Json::parse(_text);
        } catch (const Json::parse_error& error) {
            const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
            throw ContentError(ContentReader::Where(_file, JsonLocator::LocationOfOffset(_text, offset)) +
                               ParseErrorText(error.what()));
        }
        _locator.emplace(_text);
    }

    const Json& Root() const { return _root; }
    const std::vector<JsonLocator::DuplicateKey>& DuplicateKeys() const { return _locator->DuplicateKeys(); }

    RecordSource Source(const std::string& pointer) const {
        return RecordSource{pointer, _locator->Nearest(pointer)};
    }

    [[noreturn]] void Fail(const std::string& pointer, std::string_view what) const {
        throw ContentError(ContentReader::Where(_file, _locator->Nearest(pointer)) +
                           (pointer.empty() ? std::string("document") : pointer) + ": " + std::string(what));
    }

    void Expect(const Json& value, const std::string& pointer, bool ok, std::string_view expected) const {
        if (!ok) {
            Fail(pointer, "expected " + std::string(expected) + ", found " + Describe(value));
        }
    }

    const Json& Object(const Json& value, const std::string& pointer) const {
        Expect(value, pointer, value.is_object(), "an object");
        return value;
    }

    const Json& Member(const Json& object, const std::string& pointer, std::string_view key) const {
        auto found = object.find(std::string(key));
        if (found == object.end()) {
            Fail(pointer, "missing field \"" + std::string(key) + "\"");
        }
        return *found;
    }

    static std::string Child(const std::string& pointer, std::string_view key) {
        return pointer + "/" + JsonLocator::PointerToken(key);
    }

    std::string String(const Json& object, const std::string& pointer, std::string_view key) const {
        const Json& value = Member(object, pointer, key);
        Expect(value, Child(pointer, key), value.is_string(), "a string");
        return value.get<std::string>();
    }

    bool OptionalBool(const Json& object, const std::string& pointer, std::string_view key,
                      bool fallback) const {
        auto found = object.find(std::string(key));
        if (found == object.end()) {
            return fallback;
        }
        Expect(*found, Child(pointer, key), found->is_boolean(), "true or false");
        return found->get<bool>();
    }

    float Seconds(const Json& object, const std::string& pointer, std::string_view key) const {
        const Json& value = Member(object, pointer, key);
        const std::string child = Child(pointer, key);
        Expect(value, child, value.is_number(), "a number");
        const double seconds = value.get<double>();
        if (!std::isfinite(seconds) || seconds < 0.0) {
            Fail(child, "expected a number of seconds, 0 or more, found " + value.dump());
        }
        return static_cast<float>(seconds);
    }

    std::vector<std::string> IdList(const Json& object, const std::string& pointer,
                                    std::string_view key) const {
        const Json& value = Member(object, pointer, key);
        const std::string child = Child(pointer, key);
        Expect(value, child, value.is_array(), "an array of ids");
        std::vector<std::string> ids;
        ids.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            Expect(value[i], child + "/" + std::to_string(i), value[i].is_string(), "an id string");
            ids.push_back(value[i].get<std::string>());
        }
        return ids;
    }

    void OnlyFields(const Json& object, const std::string& pointer,
                    std::initializer_list<std::string_view> allowed) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (std::string_view name : allowed) {
                known = known || it.key() == name;
            }
            if (!known) {
                std::string list;
                for (std::string_view name : allowed) {
                    list += (list.empty() ? "" : ", ") + std::string(name);
                }
                Fail(Child(pointer, it.key()), "unknown field \"" + it.key() + "\" (expected " + list + ")");
            }
        }
    }

private:
    static std::string Describe(const Json& value) {
        if (value.is_string()) {
            return "the string " + value.dump();
        }
        if (value.is_number()) {
            return "the number " + value.dump();
        }
        if (value.is_boolean()) {
            return value.dump();
        }
        if (value.is_null()) {
            return "null";
        }
        return value.is_array() ? "an array" : "an object";
    }

    std::string _file;
    std::string _text;
    Json _root;
    std::optional<JsonLocator> _locator;
};

}  // namespace

std::string ContentReader::Where(std::string_view file, TextLocation location) {
    return std::string(file) + ":" + std::to_string(location.line) + ":" + std::to_string(location.column) +
           ": ";
}

IngredientFile ContentReader::ReadIngredients(const std::filesystem::path& contentDir) {
    Document doc(contentDir, INGREDIENTS_FILE);
    const Json& root = doc.Object(doc.Root(), "");
    doc.OnlyFields(root, "", {"trash", "ingredients"});

    IngredientFile file;
    file.duplicateKeys = doc.DuplicateKeys();

    const std::string trashPointer = "/trash";
    const Json& trash = doc.Object(doc.Member(root, "", "trash"), trashPointer);
    doc.OnlyFields(trash, trashPointer, {"name", "description", "icon"});
    file.trash.name = doc.String(trash, trashPointer, "name");
    file.trash.description = doc.String(trash, trashPointer, "description");
    file.trash.icon = doc.String(trash, trashPointer, "icon");
    file.trash.source = doc.Source(trashPointer);

    const std::string tablePointer = "/ingredients";
    const Json& table = doc.Object(doc.Member(root, "", "ingredients"), tablePointer);
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::string pointer = Document::Child(tablePointer, it.key());
        const Json& entry = doc.Object(it.value(), pointer);
        doc.OnlyFields(entry, pointer, {"id", "name", "isTool", "description", "icon"});
        IngredientRecord record;
        record.key = it.key();
        record.id = doc.String(entry, pointer, "id");
        record.name = doc.String(entry, pointer, "name");
        record.isTool = doc.OptionalBool(entry, pointer, "isTool", false);
        record.description = doc.String(entry, pointer, "description");
        record.icon = doc.String(entry, pointer, "icon");
        record.source = doc.Source(pointer);
        file.ingredients.push_back(std::move(record));
    }
    return file;
}

RecipeFile ContentReader::ReadRecipes(const std::filesystem::path& contentDir) {
    Document doc(contentDir, RECIPES_FILE);
    const Json& root = doc.Object(doc.Root(), "");
    doc.OnlyFields(root, "", {"recipes"});

    RecipeFile file;
    file.duplicateKeys = doc.DuplicateKeys();
    const std::string tablePointer = "/recipes";
    const Json& table = doc.Object(doc.Member(root, "", "recipes"), tablePointer);
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::string pointer = Document::Child(tablePointer, it.key());
        const Json& entry = doc.Object(it.value(), pointer);
        doc.OnlyFields(entry, pointer, {"id", "ingredients", "result", "description", "cookingTime"});
        RecipeRecord record;
        record.key = it.key();
        record.id = doc.String(entry, pointer, "id");
        record.ingredients = doc.IdList(entry, pointer, "ingredients");
        record.result = doc.String(entry, pointer, "result");
        record.description = doc.String(entry, pointer, "description");
        record.cookingTime = doc.Seconds(entry, pointer, "cookingTime");
        record.source = doc.Source(pointer);
        file.recipes.push_back(std::move(record));
    }
    return file;
}

LevelFile ContentReader::ReadLevels(const std::filesystem::path& contentDir) {
    Document doc(contentDir, LEVELS_FILE);
    const Json& root = doc.Object(doc.Root(), "");
    doc.OnlyFields(root, "", {"levels"});

    LevelFile file;
    file.duplicateKeys = doc.DuplicateKeys();
    const std::string listPointer = "/levels";
    const Json& list = doc.Member(root, "", "levels");
    doc.Expect(list, listPointer, list.is_array(), "an array of levels");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string pointer = listPointer + "/" + std::to_string(i);
        const Json& entry = doc.Object(list[i], pointer);
        doc.OnlyFields(entry, pointer, {"goals", "start"});
        LevelRecord record;
        record.goals = doc.IdList(entry, pointer, "goals");
        record.start = doc.IdList(entry, pointer, "start");
        record.source = doc.Source(pointer);
        file.levels.push_back(std::move(record));
    }
    return file;
}

GameSettingsRecord ContentReader::ReadGameSettings(const std::filesystem::path& contentDir) {
    Document doc(contentDir, GAME_SETTINGS_FILE);
    const Json& root = doc.Object(doc.Root(), "");
    doc.OnlyFields(root, "",
                   {"defaultCookingTime", "delayBeforeRecipeShow", "delayBeforeLevelCompleteShow",
                    "timeToCatchItemInScroll"});
    GameSettingsRecord record;
    record.duplicateKeys = doc.DuplicateKeys();
    record.defaultCookingTime = doc.Seconds(root, "", "defaultCookingTime");
    record.delayBeforeRecipeShow = doc.Seconds(root, "", "delayBeforeRecipeShow");
    record.delayBeforeLevelCompleteShow = doc.Seconds(root, "", "delayBeforeLevelCompleteShow");
    record.timeToCatchItemInScroll = doc.Seconds(root, "", "timeToCatchItemInScroll");
    return record;
}

}  // namespace Game::Settings
