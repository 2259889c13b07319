#include "remote_config/remote_config_float.h"

namespace Game::Remote {

RemoteConfigFloat::RemoteConfigFloat(std::string key, float defaultValue)
    : RemoteConfig(std::move(key)), _defaultValue(defaultValue) {}

void RemoteConfigFloat::InitializeInternal(const Platform::IRemoteSettings& settings) {
    _value = settings.GetFloat(Key(), _defaultValue);
}

float RemoteConfigFloat::RequiredValue() const {
    if (!_value) {
        ThrowUnfilled();
    }
    return *_value;
}

}  // namespace Game::Remote
