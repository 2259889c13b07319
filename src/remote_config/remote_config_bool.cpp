/*
 * Holds a switch read from the remote settings, where an empty optional marks a record not yet
 * filled and false stays a real value.
 */
#include "remote_config/remote_config_bool.h"

namespace Game::Remote {

RemoteConfigBool::RemoteConfigBool(std::string key, bool defaultValue)
    : RemoteConfig(std::move(key)), _defaultValue(defaultValue) {}

void RemoteConfigBool::InitializeInternal(const Platform::IRemoteSettings& settings) {
    _value = settings.GetBool(Key(), _defaultValue);
}

bool RemoteConfigBool::RequiredValue() const {
    if (!_value) {
        ThrowUnfilled();
    }
    return *_value;
}

}  // namespace Game::Remote
