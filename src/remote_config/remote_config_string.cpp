/*
 * Checks text against a length limit and a small character set, for the authored default as well
 * as for what the settings return. The constructor tests the default first, so the fill can fall
 * back on it without another check.
 */
#include "remote_config/remote_config_string.h"

#include <algorithm>
#include <stdexcept>

namespace Game::Remote {
namespace {

// Explicit ranges keep the test independent of the locale and refuse every byte of a non-ASCII
// UTF-8 character.
bool Allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == ':';
}

}  // namespace

RemoteConfigString::RemoteConfigString(std::string key, std::string defaultValue, std::size_t maxLength)
    : RemoteConfig(std::move(key)), _defaultValue(std::move(defaultValue)), _maxLength(maxLength) {
    // Reads the members because the parameter has already been moved from.
    const std::string problem = Problem(_defaultValue, _maxLength);
    if (!problem.empty()) {
        throw std::invalid_argument("RemoteConfigString: the default of \"" + Key() + "\" " + problem);
    }
}

std::string RemoteConfigString::Problem(std::string_view text, std::size_t maxLength) {
    // With a limit of 64, 64 characters pass and 65 fail. Empty text passes both tests.
    if (text.size() > maxLength) {
        return "is " + std::to_string(text.size()) + " characters long, more than " +
               std::to_string(maxLength);
    }
    if (!std::all_of(text.begin(), text.end(), Allowed)) {
        return "holds a character other than letters, digits and . _ - :";
    }
    return {};
}

void RemoteConfigString::InitializeInternal(const Platform::IRemoteSettings& settings) {
    std::string value = settings.GetString(Key(), _defaultValue);
    const std::string problem = Problem(value, _maxLength);
    if (!problem.empty()) {
        WarnRefused(problem, "\"" + _defaultValue + "\"");
        _value = _defaultValue;
        return;
    }
    _value = std::move(value);
}

const std::string& RemoteConfigString::RequiredValue() const {
    // Tests the optional, not the text, so a record filled with an empty string still counts as
    // filled.
    if (!_value) {
        ThrowUnfilled();
    }
    return *_value;
}

}  // namespace Game::Remote
