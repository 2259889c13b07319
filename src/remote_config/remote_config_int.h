#pragma once

#include <limits>
#include <optional>
#include <string>

#include "remote_config/remote_config.h"

namespace Game::Remote {

// A remotely set 32-bit whole number within [min, max]. Value() has no value until the record is filled;
// a remote value outside the range fills it with the default (and logs one warning).
class RemoteConfigInt final : public RemoteConfig {
public:
    // Throws std::invalid_argument when min > max or the default lies outside [min, max].
    RemoteConfigInt(std::string key, int defaultValue, int min = std::numeric_limits<int>::min(),
                    int max = std::numeric_limits<int>::max());

    RemoteConfigValue DefaultValue() const override { return _defaultValue; }
    int Min() const { return _min; }
    int Max() const { return _max; }
    // The present value; none until the record is filled.
    const std::optional<int>& Value() const { return _value; }
    // The present value of a filled record. Throws std::logic_error naming the key when the record was
    // never filled (it is missing from the remotes controller's list).
    int RequiredValue() const;

protected:
    void InitializeInternal(const Platform::IRemoteSettings& settings) override;

private:
    int _defaultValue;
    int _min;
    int _max;
    std::optional<int> _value;
};

}  // namespace Game::Remote
