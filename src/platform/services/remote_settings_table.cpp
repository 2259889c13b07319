/*
 * Reads typed values out of one parsed JSON object. Parse admits only an object, and the getters
 * then look a key up through Find, check the stored JSON type and convert. An absent key gives the
 * default silently, while a present value that does not fit also goes through WarnWrongType, which
 * shares the _warnedKeys set between all getters so that repeated reads do not flood the log.
 */
#include "platform/services/remote_settings_table.h"

#include <cmath>
#include <limits>

#include "platform/core/log.h"

namespace Platform {
namespace {

// The order of the tests matters: is_number is also true for integers, so the whole-number test
// comes first. 3 gives "a whole number", 3.5 gives "a number".
std::string_view TypeName(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return "true or false";
    }
    if (value.is_number_integer() || value.is_number_unsigned()) {
        return "a whole number";
    }
    if (value.is_number()) {
        return "a number";
    }
    if (value.is_string()) {
        return "a string";
    }
    if (value.is_null()) {
        return "null";
    }
    return value.is_array() ? "an array" : "an object";
}

// A value as the log shows it: its JSON text, cut short when long. An array or object shows only its
// size: writing out a server's deeply nested value would recurse once per level.
std::string Shown(const nlohmann::json& value) {
    constexpr std::size_t MAX_SHOWN = 60;
    if (value.is_structured()) {
        const std::size_t size = value.size();
        return std::to_string(size) + (value.is_array() ? " element" : " member") + (size == 1 ? "" : "s");
    }
    std::string text = value.dump();
    if (text.size() > MAX_SHOWN) {
        text = text.substr(0, MAX_SHOWN) + "...";
    }
    return text;
}

}  // namespace

std::optional<RemoteSettingsTable> RemoteSettingsTable::Parse(std::string_view text, std::string& problem) {
    // The false argument turns parse exceptions off: malformed text comes back as a discarded
    // value, tested next.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        problem = "not JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        problem = "expected a JSON object of key to value, found " + std::string(TypeName(parsed));
        return std::nullopt;
    }
    return RemoteSettingsTable(std::move(parsed));
}

// The pointer refers into _values, so it is valid only while this table lives.
const nlohmann::json* RemoteSettingsTable::Find(std::string_view key) const {
    auto found = _values.find(key);
    return found != _values.end() ? &*found : nullptr;
}

void RemoteSettingsTable::WarnWrongType(std::string_view key, const nlohmann::json& value,
                                        std::string_view expected) const {
    // insert reports true only the first time a key is added. The set holds keys, not key and
    // type, so a key misread as an int and later as a bool warns once.
    if (_warnedKeys.insert(std::string(key)).second) {
        Log::Warning("RemoteSettings: \"" + std::string(key) + "\" holds " + std::string(TypeName(value)) +
                     " (" + Shown(value) + "), expected " + std::string(expected) + "; using the default");
    }
}

// A key holding null or a value of an unexpected type still counts as present, although the
// getters return the default for it.
bool RemoteSettingsTable::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

int RemoteSettingsTable::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    // The unsigned test comes first because is_number_integer is true for unsigned values too.
    // Read as signed, 18446744073709551615 would wrap to -1 and pass the range check; here it
    // exceeds 2147483647 and gives the default.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(number);
        }
    } else if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
            return static_cast<int>(number);
        }
    }
    WarnWrongType(key, *value, "a whole number from -2147483648 to 2147483647");
    return defaultValue;
}

float RemoteSettingsTable::GetFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (value->is_number()) {
        const double number = value->get<double>();
        // The range is checked as a double, before the cast, because converting an out-of-range
        // double to float is undefined: 1e39 gives the default. Whole numbers are accepted too,
        // rounded to float precision.
        if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(number);
        }
    }
    WarnWrongType(key, *value, "a number within the range of a 32-bit float");
    return defaultValue;
}

bool RemoteSettingsTable::GetBool(std::string_view key, bool defaultValue) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    // No conversion is tried: 1 and "true" both give the default.
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    WarnWrongType(key, *value, "true or false");
    return defaultValue;
}

std::string RemoteSettingsTable::GetString(std::string_view key, std::string_view defaultValue) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return std::string(defaultValue);
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    WarnWrongType(key, *value, "a string");
    return std::string(defaultValue);
}

}  // namespace Platform
