/*
 * Loads JSON text into a tree and reads typed values out of it for callers that know which fields
 * to expect. A caller passes a value together with its JSON pointer; Member finds a field, Child
 * extends the pointer to it, Expect tests its type and Fail turns the pointer into a line and
 * column through _places. The constructor keeps the text for that purpose, so messages can name
 * places for as long as _places has not been taken away. Checks report by throwing, so the first
 * problem met ends the reading.
 */
#include "game/settings/json_document.h"

#include <cmath>

#include "game/settings/content_error.h"
#include "platform/json/json_file.h"

namespace Game::Settings {

JsonDocument::JsonDocument(std::string text, std::string_view file, std::string_view syntaxErrorText)
    : _file(file) {
    try {
        // The text is passed here by name and moved into _places only after parsing, so the parser
        // still sees it whole. Since _places is not filled yet, the handler below takes its
        // location from the error itself.
        Platform::ParsedJson<Json> parsed = Platform::JsonFile::Parse<Json>(text, _file);
        _root = std::move(parsed.root);
        _hasDuplicateKeys = parsed.hasDuplicateKeys;
    } catch (const Platform::JsonFileError& error) {
        // The caller's wording replaces the parser's only for a syntax error with a known
        // location. A broken limit keeps its own message, because the caller's text would
        // misdescribe it.
        if (error.IsSyntaxError() && !syntaxErrorText.empty() && error.Location()) {
            throw ContentError(Platform::JsonFile::Where(_file, *error.Location()) +
                               std::string(syntaxErrorText));
        }
        throw ContentError(error.what());
    }
    _places = Platform::JsonPlaces(std::move(text));
}

JsonDocument JsonDocument::Read(const std::filesystem::path& contentDir, std::string_view file,
                                std::string_view syntaxErrorText) {
    const std::string name(file);
    try {
        // The constructor turns its own parse errors into ContentError, so the handler below
        // serves failures of reading the file.
        return JsonDocument(Platform::JsonFile::ReadText(contentDir / std::filesystem::path(name), name),
                            file, syntaxErrorText);
    } catch (const Platform::JsonFileError& error) {
        throw ContentError(error.what());
    }
}

Settings::DuplicateKeys JsonDocument::DuplicateKeys() const {
    // The flag was set during parsing, so _places is asked only when a duplicate was seen.
    return _hasDuplicateKeys ? _places.DuplicateKeys() : Settings::DuplicateKeys{};
}

// A pointer need not match a value exactly, because Nearest picks the place to show. An empty
// pointer means the root, which is printed as "document".
void JsonDocument::Fail(const std::string& pointer, std::string_view what) const {
    throw ContentError(Platform::JsonFile::Where(_file, _places.Nearest(pointer)) +
                       (pointer.empty() ? std::string("document") : pointer) + ": " + std::string(what));
}

void JsonDocument::Expect(const Json& value, const std::string& pointer, bool ok,
                          std::string_view expected) const {
    if (!ok) {
        Fail(pointer, "expected " + std::string(expected) + ", found " + Describe(value));
    }
}

const JsonDocument::Json& JsonDocument::Object(const Json& value, const std::string& pointer) const {
    Expect(value, pointer, value.is_object(), "an object");
    return value;
}

// Returns a reference into the tree, so it must not outlive the document. Check the value with
// Object first: find on anything but an object finds nothing, and the report would be a missing
// field instead of a wrong type.
const JsonDocument::Json& JsonDocument::Member(const Json& object, const std::string& pointer,
                                               std::string_view key) const {
    auto found = object.find(std::string(key));
    if (found == object.end()) {
        // A missing field has no place of its own, so the report points at the object that lacks
        // it.
        Fail(pointer, "missing field \"" + std::string(key) + "\"");
    }
    return *found;
}

// Needs an object, since the iterators of other JSON values have no key.
void JsonDocument::OnlyFields(const Json& object, const std::string& pointer,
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
            // The pointer leads to the unknown field itself. With "id" and "goals" allowed, a
            // field "gaols" ends in: expected id, goals.
            Fail(Child(pointer, it.key()), "unknown field \"" + it.key() + "\" (expected " + list + ")");
        }
    }
}

std::string JsonDocument::String(const Json& object, const std::string& pointer, std::string_view key) const {
    const Json& value = Member(object, pointer, key);
    Expect(value, Child(pointer, key), value.is_string(), "a string");
    return value.get<std::string>();
}

bool JsonDocument::OptionalBool(const Json& object, const std::string& pointer, std::string_view key,
                                bool fallback) const {
    auto found = object.find(std::string(key));
    // Only an absent field gives the fallback. A field that is present but null fails the type
    // check below.
    if (found == object.end()) {
        return fallback;
    }
    Expect(*found, Child(pointer, key), found->is_boolean(), "true or false");
    return found->get<bool>();
}

float JsonDocument::Seconds(const Json& object, const std::string& pointer, std::string_view key) const {
    const Json& value = Member(object, pointer, key);
    const std::string child = Child(pointer, key);
    Expect(value, child, value.is_number(), "a number");
    const double seconds = value.get<double>();
    // Integers pass the number check too, so 3 reads as 3.0. The range is tested on the double,
    // before narrowing to float.
    if (!std::isfinite(seconds) || seconds < 0.0) {
        Fail(child, "expected a number of seconds, 0 or more, found " + value.dump());
    }
    return static_cast<float>(seconds);
}

// Keeps the order and any duplicates of the array, and an empty array gives an empty list.
std::vector<std::string> JsonDocument::IdList(const Json& object, const std::string& pointer,
                                              std::string_view key) const {
    const Json& value = Member(object, pointer, key);
    const std::string child = Child(pointer, key);
    Expect(value, child, value.is_array(), "an array of ids");
    std::vector<std::string> ids;
    ids.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // An element is named by its position from 0, so the second id under "/levels/2/goals" is
        // "/levels/2/goals/1".
        Expect(value[i], child + "/" + std::to_string(i), value[i].is_string(), "an id string");
        ids.push_back(value[i].get<std::string>());
    }
    return ids;
}

std::string JsonDocument::Child(const std::string& pointer, std::string_view key) {
    // A "/" separates the parts of a JSON pointer, so a key passes through PointerToken instead of
    // being appended as it stands.
    return pointer + "/" + Platform::JsonLocator::PointerToken(key);
}

std::string JsonDocument::Describe(const Json& value) {
    if (value.is_string()) {
        // dump adds the quotes and escapes line breaks, which keeps the message on one line.
        // Arrays and objects are only named, as their content could be long.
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

}  // namespace Game::Settings
