#pragma once

#include <optional>
#include <string>

#include "remote_config/remote_config.h"

namespace Game::Remote {

// A remotely set text. Value() has no value until the record is filled; a key that the settings do
// not hold fills it with the default, which may be the empty string.
class RemoteConfigString final : public RemoteConfig {
public:
    RemoteConfigString(std::string key, std::string defaultValue);

    RemoteConfigValue DefaultValue() const override { return _defaultValue; }
    // The present value; none until the record is filled.
    const std::optional<std::string>& Value() const { return _value; }
    // The present value of a filled record. Throws std::logic_error naming the key when the record was
    // never filled (it is missing from the remotes controller's list).
    const std::string& RequiredValue() const;

protected:
    void InitializeInternal(const Platform::IRemoteSettings& settings) override;

private:
    std::string _defaultValue;
    std::optional<std::string> _value;
};

}  // namespace Game::Remote
