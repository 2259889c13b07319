#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/settings/content_records.h"
#include "platform/json/json_places.h"

namespace Game::Settings {

// One parsed JSON file of a content folder with the means to name places in it: every check throws
// ContentError with one line, "file:line:column: /json/pointer: what is wrong". Objects keep the order
// of their keys.
class JsonDocument {
public:
    using Json = nlohmann::ordered_json;

    // Parses `text`, the content of `file`. Text that is not JSON is reported at the failing place with
    // `syntaxErrorText`, or with the parser's own words when that is empty; so are the limits of
    // Platform::JsonFile (size, nesting, numbers out of range).
    JsonDocument(std::string text, std::string_view file, std::string_view syntaxErrorText = {});
    // Reads and parses `file` (relative to `contentDir`).
    static JsonDocument Read(const std::filesystem::path& contentDir, std::string_view file,
                             std::string_view syntaxErrorText = {});

    const Json& Root() const { return _root; }
    // Keys that occur twice in their object (empty for almost every file, at no cost).
    Settings::DuplicateKeys DuplicateKeys() const;
    // The text, to name places once the document is gone; the document cannot name places afterwards.
    Platform::JsonPlaces TakePlaces() { return std::move(_places); }

    [[noreturn]] void Fail(const std::string& pointer, std::string_view what) const;
    // Fails with "expected `expected`, found <the value>" unless `ok`.
    void Expect(const Json& value, const std::string& pointer, bool ok, std::string_view expected) const;
    const Json& Object(const Json& value, const std::string& pointer) const;
    const Json& Member(const Json& object, const std::string& pointer, std::string_view key) const;
    // Fails on the first member of `object` whose name is not `allowed`.
    void OnlyFields(const Json& object, const std::string& pointer,
                    std::initializer_list<std::string_view> allowed) const;

    std::string String(const Json& object, const std::string& pointer, std::string_view key) const;
    bool OptionalBool(const Json& object, const std::string& pointer, std::string_view key,
                      bool fallback) const;
    // A finite number of seconds, 0 or more.
    float Seconds(const Json& object, const std::string& pointer, std::string_view key) const;
    std::vector<std::string> IdList(const Json& object, const std::string& pointer,
                                    std::string_view key) const;

    static std::string Child(const std::string& pointer, std::string_view key);
    // A value as messages show it: "the string \"x\"", "the number 7", true, null, "an array"...
    static std::string Describe(const Json& value);

private:
    std::string _file;
    Json _root;
    bool _hasDuplicateKeys = false;
    Platform::JsonPlaces _places;
};

}  // namespace Game::Settings
