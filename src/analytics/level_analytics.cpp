/*
 * Keeps an attempt count and a start time between level events and sends both through the
 * analytics controller. The constructor loads the count, the two handlers change it in memory, and
 * Dispose writes it back.
 */
#include "analytics/level_analytics.h"

#include <climits>
#include <stdexcept>

#include "analytics/game_analytics.h"
#include "analytics/game_analytics_controller.h"

namespace Game::Analytics {
namespace {

GameAnalyticsController& Controller() {
    // Looked up for each event, so a LevelAnalytics can be created before the controller exists.
    GameAnalyticsController* controller = GameAnalyticsController::Instance();
    if (controller == nullptr) {
        throw std::logic_error(
            "LevelAnalytics: there is no GameAnalyticsController; the start scene must hold one before a "
            "level "
            "starts");
    }
    return *controller;
}

}  // namespace

LevelAnalytics::LevelAnalytics(Events::Level::LevelMessenger& levelMessenger,
                               Platform::IPreferenceStore& preferences, const Platform::Clock& clock)
    : _levelMessenger(levelMessenger), _preferences(preferences), _clock(clock) {
    _lastLevelTries = _preferences.GetInt(LAST_LEVEL_TRIES, 0);
    _subscriptions.push_back(_levelMessenger.Subscribe(this, &LevelAnalytics::OnLevelStarted));
    _subscriptions.push_back(_levelMessenger.Subscribe(this, &LevelAnalytics::OnLevelCompleted));
}

void LevelAnalytics::OnLevelStarted(const Events::Level::LevelStartedEvent& evnt) {
    // Stops at INT_MAX, since signed overflow is undefined.
    if (_lastLevelTries < INT_MAX) {
        ++_lastLevelTries;
    }
    _startLevelTime = _clock.Time();
    Platform::AnalyticsParameters parameters;
    parameters.Set(GameAnalytics::Params::LEVEL_NUMBER, evnt.LevelNum);
    parameters.Set(GameAnalytics::Params::MODE, std::string("level_general"));
    // The count already includes this start: a stored 2 is sent as attempt 3.
    parameters.Set(GameAnalytics::Params::ATTEMPT, _lastLevelTries);
    Controller().SendEvent(GameAnalytics::Keys::LEVEL_START, parameters, true);
}

void LevelAnalytics::OnLevelCompleted(const Events::Level::LevelCompletedEvent& evnt) {
    // Makes the next start attempt 1.
    _lastLevelTries = 0;
    Platform::AnalyticsParameters parameters;
    parameters.Set(GameAnalytics::Params::LEVEL_NUMBER, evnt.LevelNum);
    // Subtracts in double and narrows only the difference, so a large clock reading costs no
    // precision.
    parameters.Set(GameAnalytics::Params::LEVEL_TIME, static_cast<float>(_clock.Time() - _startLevelTime));
    Controller().SendEvent(GameAnalytics::Keys::LEVEL_FINISH, parameters, true);
}

void LevelAnalytics::Dispose() {
    if (_disposed) {
        return;
    }
    _disposed = true;
    // The store is written only here; until then it holds the count from construction.
    _preferences.SetInt(LAST_LEVEL_TRIES, _lastLevelTries);
    for (Tarnel::EventSystem::EventSubscription& subscription : _subscriptions) {
        subscription.Dispose();
    }
}

}  // namespace Game::Analytics
