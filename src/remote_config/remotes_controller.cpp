/*
 * Waits for the remote settings in a coroutine, then fills the records and reports the outcome.
 * Construct comes first and creates the task scope as its last step, so a non-null scope tells
 * RequireConstructed that the other collaborators are set. Initialize then runs Configure inside
 * that scope.
 */
#include "remote_config/remotes_controller.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/awaiters.h"

namespace Game::Remote {

void RemotesController::Construct(const Platform::IRemoteSettings& remoteSettings,
                                  const Platform::IPreferenceStore& preferences,
                                  Platform::Scheduler& scheduler, std::vector<RemoteConfig*> configs,
                                  const RemoteConfig* settingsRecord, float maxDelay) {
    if (settingsRecord == nullptr) {
        throw std::invalid_argument(
            "RemotesController: the readiness record is missing; give the controller one");
    }
    for (const RemoteConfig* config : configs) {
        if (config == nullptr) {
            throw std::invalid_argument(
                "RemotesController: the configs list holds an empty entry; remove it");
        }
    }
    // NaN needs the finite test: it is not below zero, and as a limit it would keep the timeout
    // comparison false forever.
    if (!std::isfinite(maxDelay) || maxDelay < 0.0f) {
        throw std::invalid_argument("RemotesController: the longest wait must be 0 seconds or more, not " +
                                    std::to_string(maxDelay));
    }
    // Nothing is stored until all checks pass, so a refused call leaves the earlier state intact.
    _remoteSettings = &remoteSettings;
    _preferences = &preferences;
    _configs = std::move(configs);
    _settings = settingsRecord;
    _maxDelay = maxDelay;
    _tasks = std::make_unique<Platform::TaskScope>(scheduler);
}

void RemotesController::RequireConstructed(const char* operation) const {
    if (_tasks == nullptr) {
        throw std::logic_error(std::string("RemotesController: ") + operation +
                               " before Construct; hand the controller its collaborators first");
    }
}

void RemotesController::Initialize(std::function<void(bool)> onConfigured) {
    RequireConstructed("Initialize");
    _tasks->Start(Configure(std::move(onConfigured)));
}

bool RemotesController::IsConfigured() const {
    RequireConstructed("IsConfigured");
    return _preferences->HasKey(REMOTES_CONFIGURED_KEY);
}

// Takes the callback by value so the coroutine frame owns it across suspensions, after Initialize
// has returned.
Platform::Task RemotesController::Configure(std::function<void(bool)> onConfigured) {
    const Platform::Clock& clock = _tasks->GetScheduler().GetClock();
    const double startTime = clock.RealtimeSinceStartup();
    const std::string& readinessKey = _settings->Key();
    // The timeout is strict: with a start at 2 s and a limit of 5 s, 7 s still waits and anything
    // later ends it.
    co_await Platform::WaitUntil([this, &clock, startTime, &readinessKey] {
        return !_remoteSettings->FetchUnderWay() || _remoteSettings->HasKey(readinessKey) ||
               clock.RealtimeSinceStartup() - startTime > _maxDelay;
    });
    co_await Platform::EndOfFrame();
    // Read afresh, since the wait can also end without the key; the records and the callback all
    // get this one answer.
    const bool fromServer = _remoteSettings->HasKey(readinessKey);
    for (RemoteConfig* config : _configs) {
        config->Initialize(*_remoteSettings, fromServer);
    }
    // Calling an empty std::function would throw.
    if (onConfigured) {
        onConfigured(fromServer);
    }
}

}  // namespace Game::Remote
