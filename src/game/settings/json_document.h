#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/settings/content_records.h"
#include "game/settings/json_locator.h"

namespace Game::Settings {

// One parsed JSON file of a content folder with the means to name places in it: every check throws
// ContentError with one line, "file:line:column: /json/pointer: what is wrong".
class JsonDocument {
public:
    using Json = nlohmann::ordered_json;

    // Reads and parses `file` (relative to `contentDir`). A file that is not JSON is reported at the
    // failing place with `syntaxErrorText`, or with the parser's own words when that is empty.
    JsonDocument(const std::filesystem::path& contentDir, std::string_view file,
                 std::string_view syntaxErrorText = {});

    const Json& Root() const { return _root; }
    const std::vector<JsonLocator::DuplicateKey>& DuplicateKeys() const { return _locator->DuplicateKeys(); }
    RecordSource Source(const std::string& pointer) const;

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
    std::optional<JsonLocator> _locator;
};

}  // namespace Game::Settings
