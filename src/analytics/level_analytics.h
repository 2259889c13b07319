#pragma once

#include <string_view>
#include <vector>

#include "game/events/level_events.h"
#include "game/events/level_messenger.h"
#include "platform/core/clock.h"
#include "platform/reactive/disposable.h"
#include "platform/storage/preference_store.h"
#include "toolkit/event_system/event_subscription.h"

namespace Game::Analytics {

// Reports level starts ("Level_start": level number, mode, attempt) and completions ("Level_finish":
// level number, seconds since the start) through the analytics controller. The number of starts since
// the last completion survives restarts in the preference store. One per level, disposed with it.
class LevelAnalytics final : public Platform::IDisposable {
public:
    static constexpr std::string_view LAST_LEVEL_TRIES = "lastLevelTries";

    // Reads the stored start count and subscribes to the level events. The messenger, the store and
    // the clock must outlive the object.
    LevelAnalytics(Events::Level::LevelMessenger& levelMessenger, Platform::IPreferenceStore& preferences,
                   const Platform::Clock& clock);

    // Handlers of the level events. They throw std::logic_error when no GameAnalyticsController exists.
    void OnLevelStarted(const Events::Level::LevelStartedEvent& evnt);
    void OnLevelCompleted(const Events::Level::LevelCompletedEvent& evnt);

    // Stores the start count and ends both subscriptions; later calls do nothing.
    void Dispose() override;

private:
    std::vector<Tarnel::EventSystem::EventSubscription> _subscriptions;
    Events::Level::LevelMessenger& _levelMessenger;
    Platform::IPreferenceStore& _preferences;
    const Platform::Clock& _clock;
    int _lastLevelTries = 0;
    double _startLevelTime = 0.0;
    bool _disposed = false;
};

}  // namespace Game::Analytics
