#pragma once

#include <limits>
#include <optional>
#include <string>

#include "remote_config/remote_config.h"

namespace Game::Remote {

// A remotely set 32-bit float within [min, max]. Value() has no value until the record is filled; a
// remote value outside the range fills it with the default (and logs one warning).
class RemoteConfigFloat final : public RemoteConfig {
public:
    // Throws std::invalid_argument when min > max, a bound is not finite, or the default lies outside.
    RemoteConfigFloat(std::string key, float defaultValue, float min = std::numeric_limits<float>::lowest(),
                      float max = std::numeric_limits<float>::max());

    RemoteConfigValue DefaultValue() const override { return _defaultValue; }
    float Min() const { return _min; }
    float Max() const { return _max; }
    // The present value; none until the record is filled.
    const std::optional<float>& Value() const { return _value; }
    // The present value of a filled record. Throws std::logic_error naming the key when the record was
    // never filled (it is missing from the remotes controller's list).
    float RequiredValue() const;

protected:
    void InitializeInternal(const Platform::IRemoteSettings& settings) override;

private:
    float _defaultValue;
    float _min;
    float _max;
    std::optional<float> _value;
};

}  // namespace Game::Remote
