#pragma once

#include <string>
#include <variant>

#include "platform/services/remote_settings.h"

namespace Game::Remote {

// A remote value's default, in the record's own type.
using RemoteConfigValue = std::variant<bool, int, float, std::string>;

// One remotely set value: its key in the remote settings, a default, and the present value that the
// remotes controller fills once at start-up. Records are authored data (see RemoteConfigLibrary); one
// shared instance per record is read by everything that uses it. Game thread only.
class RemoteConfig {
public:
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;
    virtual ~RemoteConfig() = default;

    // The key of the value in the remote settings.
    const std::string& Key() const { return _key; }
    // The authored default, in the record's type.
    virtual RemoteConfigValue DefaultValue() const = 0;
    // Fills the present value from `settings` if it was never filled, or again when `fromServer`.
    virtual void Initialize(const Platform::IRemoteSettings& settings, bool fromServer);
    // Whether the present value was filled.
    bool IsInitialized() const { return _isInitialized; }

protected:
    // Throws std::invalid_argument for an empty key.
    explicit RemoteConfig(std::string key);

    // Reads the value of Key() from `settings`, with the default as the fallback, into the present value.
    virtual void InitializeInternal(const Platform::IRemoteSettings& /*settings*/) {}
    virtual void Log() {}
    // For readers of a record that was never filled.
    [[noreturn]] void ThrowUnfilled() const;
    // Logs the one warning of a remote value refused for `problem` ("is 0, outside 1 to 60").
    void WarnRefused(const std::string& problem, const std::string& defaultText) const;

private:
    std::string _key;
    bool _isInitialized = false;
};

}  // namespace Game::Remote
