#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

// Line and column (both 1-based; columns count characters) of a place in a text file.
struct TextLocation {
    int line = 0;
    int column = 0;
};

// Finds where the values of a JSON document stand in its text, by JSON pointer ("/recipes/soup/cookingTime"),
// and notes object keys that occur twice (a JSON parser keeps only one of them silently).
// The text must already have parsed as JSON; a malformed tail is ignored.
class JsonLocator {
public:
    struct DuplicateKey {
        std::string pointer;    // pointer of the repeated member
        TextLocation location;  // where the repetition stands
    };

    explicit JsonLocator(std::string_view text);

    // Where the value at this pointer starts; nullopt when the document has no such value.
    std::optional<TextLocation> Find(std::string_view pointer) const;
    // Where the value at this pointer, or else its nearest enclosing value, starts.
    TextLocation Nearest(std::string_view pointer) const;
    // Repeated keys, in text order.
    const std::vector<DuplicateKey>& DuplicateKeys() const { return _duplicateKeys; }

    // Line and column of a byte offset of the text (an offset past the end gives the end).
    static TextLocation LocationOfOffset(std::string_view text, std::size_t offset);
    // One pointer token for an object key ("~" becomes "~0", "/" becomes "~1").
    static std::string PointerToken(std::string_view key);

private:
    class Scanner;

    std::unordered_map<std::string, TextLocation> _locations;
    std::vector<DuplicateKey> _duplicateKeys;
};

}  // namespace Platform
