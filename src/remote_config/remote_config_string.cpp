#include "remote_config/remote_config_string.h"

namespace Game::Remote {

RemoteConfigString::RemoteConfigString(std::string key, std::string defaultValue)
    : RemoteConfig(std::move(key)), _defaultValue(std::move(defaultValue)) {}

void RemoteConfigString::InitializeInternal(const Platform::IRemoteSettings& settings) {
    _value = settings.GetString(Key(), _defaultValue);
}

const std::string& RemoteConfigString::RequiredValue() const {
    if (!_value) {
        ThrowUnfilled();
    }
    return *_value;
}

}  // namespace Game::Remote
