#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The remote settings as the game reads them: values that a server sets, by key. Reads never fail:
// a key that is absent, or that holds a value of another type, gives the default. Game thread only.
class IRemoteSettings {
public:
    virtual ~IRemoteSettings() = default;

    // Whether a fetch of the server's values has started and not yet been handled; without one, no
    // value can change by waiting.
    virtual bool FetchUnderWay() const = 0;
    // Whether the settings hold a value for `key` (of any type).
    virtual bool HasKey(std::string_view key) const = 0;
    // The whole number under `key` if it fits a 32-bit int, else `defaultValue`.
    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    // The number under `key` as a 32-bit float, else `defaultValue`.
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    // The true or false under `key`, else `defaultValue`.
    virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
    // The text under `key`, else `defaultValue`.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
};

}  // namespace Platform
