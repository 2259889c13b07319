/*
 * Fills a whole-number record from the remote settings, with the same range rule for the authored
 * default as for the value that arrives later.
 */
#include "remote_config/remote_config_int.h"

#include <stdexcept>

namespace Game::Remote {

RemoteConfigInt::RemoteConfigInt(std::string key, int defaultValue, int min, int max)
    : RemoteConfig(std::move(key)), _defaultValue(defaultValue), _min(min), _max(max) {
    if (min > max || defaultValue < min || defaultValue > max) {
        throw std::invalid_argument("RemoteConfigInt: the default of \"" + Key() +
                                    "\" must lie within its range; check min, max and default");
    }
}

void RemoteConfigInt::InitializeInternal(const Platform::IRemoteSettings& settings) {
    const int value = settings.GetInt(Key(), _defaultValue);
    // Both bounds belong to the range: with 1 to 60, 60 is kept and 61 is refused.
    if (value < _min || value > _max) {
        WarnRefused("is " + std::to_string(value) + ", outside " + std::to_string(_min) + " to " +
                        std::to_string(_max),
                    std::to_string(_defaultValue));
        // Storing the default leaves the record filled, so RequiredValue does not throw after a
        // refused value.
        _value = _defaultValue;
        return;
    }
    _value = value;
}

int RemoteConfigInt::RequiredValue() const {
    if (!_value) {
        ThrowUnfilled();
    }
    return *_value;
}

}  // namespace Game::Remote
