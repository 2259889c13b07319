#pragma once

#include <optional>
#include <string>

#include "remote_config/remote_config.h"

namespace Game::Remote {

// A remotely set switch. Value() has no value until the record is filled.
class RemoteConfigBool final : public RemoteConfig {
public:
    RemoteConfigBool(std::string key, bool defaultValue);

    RemoteConfigValue DefaultValue() const override { return _defaultValue; }
    // The present value; none until the record is filled.
    const std::optional<bool>& Value() const { return _value; }
    // The present value of a filled record. Throws std::logic_error naming the key when the record was
    // never filled (it is missing from the remotes controller's list).
    bool RequiredValue() const;

protected:
    void InitializeInternal(const Platform::IRemoteSettings& settings) override;

private:
    bool _defaultValue;
    std::optional<bool> _value;
};

}  // namespace Game::Remote
