#pragma once

#include <optional>
#include <string>

#include "remote_config/remote_config.h"

namespace Game::Remote {

// A remotely set 32-bit whole number. Value() has no value until the record is filled.
class RemoteConfigInt final : public RemoteConfig {
public:
    RemoteConfigInt(std::string key, int defaultValue);

    RemoteConfigValue DefaultValue() const override { return _defaultValue; }
    // The present value; none until the record is filled.
    const std::optional<int>& Value() const { return _value; }
    // The present value of a filled record. Throws std::logic_error naming the key when the record was
    // never filled (it is missing from the remotes controller's list).
    int RequiredValue() const;

protected:
    void InitializeInternal(const Platform::IRemoteSettings& settings) override;

private:
    int _defaultValue;
    std::optional<int> _value;
};

}  // namespace Game::Remote
