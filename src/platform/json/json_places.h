#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_locator.h"

namespace Platform {

// The text of a parsed JSON file, kept to name places in it. Lines and columns are worked out the first
// time one is asked for (one scan of the text), so a file without problems costs a single parse.
class JsonPlaces {
public:
    JsonPlaces() = default;
    explicit JsonPlaces(std::string text) : _text(std::move(text)) {}

    // Where the value at this JSON pointer, or else its nearest enclosing value, starts.
    TextLocation Nearest(std::string_view pointer) const { return Locator().Nearest(pointer); }
    // Keys that occur twice in their object, in text order.
    const std::vector<JsonLocator::DuplicateKey>& DuplicateKeys() const { return Locator().DuplicateKeys(); }

private:
    const JsonLocator& Locator() const {
        if (!_locator) {
            _locator.emplace(_text);
        }
        return *_locator;
    }

    std::string _text;
    mutable std::optional<JsonLocator> _locator;
};

}  // namespace Platform
