#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/scheduler.h"
#include "platform/core/task.h"
#include "platform/core/task_scope.h"
#include "platform/services/remote_settings.h"
#include "platform/storage/preference_store.h"
#include "remote_config/remote_config.h"
#include "toolkit/singleton/singleton_behaviour.h"

namespace Game::Remote {

// Fills every remote value record once at start-up. While a fetch of the remote settings is under way
// it waits, checking once per frame, until they hold the readiness record's key, the fetch ends or
// `maxDelay` seconds of real time have passed; with no fetch under way there is nothing to wait for.
// At the end of that frame it fills the records in list order (from the server's answer, the cached
// one or the defaults) and reports whether the readiness key is present. Lives in the start scene for
// the whole run.
class RemotesController final : public SingletonBehaviour<RemotesController> {
public:
    static constexpr std::string_view REMOTES_CONFIGURED_KEY = "REMOTES_CONFIGURED_KEY";

    RemotesController() = default;

    // Hands over the collaborators; all must outlive the controller. `configs` are filled in their
    // order; the presence of `settingsRecord`'s key shows the server's answer has arrived. Throws
    // std::invalid_argument for a null record or a negative or non-finite delay.
    void Construct(const Platform::IRemoteSettings& remoteSettings,
                   const Platform::IPreferenceStore& preferences, Platform::Scheduler& scheduler,
                   std::vector<RemoteConfig*> configs, const RemoteConfig* settingsRecord, float maxDelay);

    // Starts the fill routine and returns at once; `onConfigured(fromServer)`, if given, is called
    // when the records are filled. Throws std::logic_error before Construct.
    void Initialize(std::function<void(bool)> onConfigured);

    // Whether the preference store holds "REMOTES_CONFIGURED_KEY" (nothing in the game writes it).
    bool IsConfigured() const;

private:
    Platform::Task Configure(std::function<void(bool)> onConfigured);
    void RequireConstructed(const char* operation) const;

    const Platform::IRemoteSettings* _remoteSettings = nullptr;
    const Platform::IPreferenceStore* _preferences = nullptr;
    std::vector<RemoteConfig*> _configs;
    const RemoteConfig* _settings = nullptr;
    float _maxDelay = 0.0f;
    // Ends the routine with the controller, so it never runs against a destroyed one.
    std::unique_ptr<Platform::TaskScope> _tasks;
};

}  // namespace Game::Remote
