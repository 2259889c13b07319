#include "remote_config/remote_config_int.h"

namespace Game::Remote {

RemoteConfigInt::RemoteConfigInt(std::string key, int defaultValue)
    : RemoteConfig(std::move(key)), _defaultValue(defaultValue) {}

void RemoteConfigInt::InitializeInternal(const Platform::IRemoteSettings& settings) {
    _value = settings.GetInt(Key(), _defaultValue);
}

int RemoteConfigInt::RequiredValue() const {
    if (!_value) {
        ThrowUnfilled();
    }
    return *_value;
}

}  // namespace Game::Remote
