/*
 * Keeps the rules that the typed records share: a key that is not empty, a fill that runs once
 * unless server values arrive, and messages that name the key.
 */
#include "remote_config/remote_config.h"

#include <stdexcept>

#include "platform/core/log.h"

namespace Game::Remote {

RemoteConfig::RemoteConfig(std::string key) : _key(std::move(key)) {
    if (_key.empty()) {
        throw std::invalid_argument("RemoteConfig: a remote value needs a key; give the record one");
    }
}

void RemoteConfig::Initialize(const Platform::IRemoteSettings& settings, bool fromServer) {
    // A first call with fromServer false fills the value, a second such call does nothing, and one
    // with true fills it again.
    if (!_isInitialized || fromServer) {
        InitializeInternal(settings);
        // Set last, so a fill that throws does not count as one.
        _isInitialized = true;
    }
}

void RemoteConfig::ThrowUnfilled() const {
    throw std::logic_error(
        "RemoteConfig: the remote value \"" + _key +
        "\" was read before it was filled; add its record to the remotes controller's configs");
}

void RemoteConfig::WarnRefused(const std::string& problem, const std::string& defaultText) const {
    Platform::Log::Warning("RemoteConfig: the remote value \"" + _key + "\" " + problem +
                           "; using the default " + defaultText);
}

}  // namespace Game::Remote
