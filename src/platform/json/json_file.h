#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/json/json_locator.h"

namespace Platform {

// A JSON file that cannot be used as it stands: unreadable, too big, not JSON, nested too deeply or
// holding a number out of range. what() is one line, "file:line:column: problem" ("file: problem" when
// no place applies).
class JsonFileError : public std::runtime_error {
public:
    JsonFileError(std::string file, std::optional<TextLocation> location, std::string problem, bool syntax);

    const std::string& File() const { return _file; }
    const std::optional<TextLocation>& Location() const { return _location; }
    const std::string& Problem() const { return _problem; }
    // True when the text is not JSON at all (as opposed to JSON beyond the limits).
    bool IsSyntaxError() const { return _syntax; }

private:
    std::string _file;
    std::optional<TextLocation> _location;
    std::string _problem;
    bool _syntax = false;
};

// A parsed JSON document.
template <class Json>
struct ParsedJson {
    Json root;
    // Some object held a key twice; the value written last is kept (find where with JsonLocator).
    bool hasDuplicateKeys = false;
};

// The one way the game reads its JSON files (catalog, settings, remote value records, scenes, templates):
// bounded in size and nesting, linear in time, and every problem a JsonFileError naming the file.
class JsonFile {
public:
    static constexpr std::size_t MAX_BYTES = std::size_t{16} * 1024 * 1024;
    static constexpr std::size_t MAX_DEPTH = 64;

    // The whole text of `path`; `displayName` names it in errors.
    static std::string ReadText(const std::filesystem::path& path, const std::string& displayName);
    // Parses `text` into a document (nlohmann::json or nlohmann::ordered_json, which keeps key order).
    template <class Json>
    static ParsedJson<Json> Parse(std::string_view text, const std::string& displayName);
    // ReadText, then Parse.
    template <class Json>
    static ParsedJson<Json> Read(const std::filesystem::path& path, const std::string& displayName) {
        return Parse<Json>(ReadText(path, displayName), displayName);
    }

    // "file:line:column: ", as every located message starts.
    static std::string Where(std::string_view file, TextLocation location);
};

extern template ParsedJson<nlohmann::json> JsonFile::Parse<nlohmann::json>(std::string_view,
                                                                           const std::string&);
extern template ParsedJson<nlohmann::ordered_json> JsonFile::Parse<nlohmann::ordered_json>(
    std::string_view, const std::string&);

}  // namespace Platform
