/*
 * Sends one analytics event when a daily-dish or free-kitchen level starts and a matching one when
 * it is completed. The constructor notes the clock, subscribes to the completion message and
 * reports the start at once; the handler later works out the seconds played from that noted time.
 * Both reports read the mode from the profile when they run, so the profile must still describe
 * the same level at the finish, and in other modes nothing is sent.
 */
#include "analytics/special_level_analytics.h"

#include <stdexcept>
#include <string>

#include "analytics/game_analytics.h"
#include "analytics/game_analytics_controller.h"

namespace Game::Analytics {
namespace {

// Looked up anew for each event instead of being kept, and only once an event is ready to go. A
// level in another mode therefore does not need a controller and does not throw.
GameAnalyticsController& SpecialLevelController() {
    GameAnalyticsController* controller = GameAnalyticsController::Instance();
    if (controller == nullptr) {
        throw std::logic_error(
            "SpecialLevelAnalytics: there is no GameAnalyticsController; the start scene must hold one "
            "before "
            "a level starts");
    }
    return *controller;
}

}  // namespace

SpecialLevelAnalytics::SpecialLevelAnalytics(Events::Level::LevelMessenger& levelMessenger,
                                             const Misc::PlayerProfile& profile,
                                             const Daily::DailyDish* dailyDish, const Platform::Clock& clock)
    : _profile(profile), _dailyDish(dailyDish), _clock(clock), _startLevelTime(clock.Time()) {
    _subscriptions.push_back(levelMessenger.Subscribe(this, &SpecialLevelAnalytics::OnLevelCompleted));
    ReportStart();
}

// Guards the dereferences of the dish and its date in both reports. In daily-dish mode without a
// dish or a played date it is false, and as the mode is not FreeKitchen either, no event goes out.
bool SpecialLevelAnalytics::IsDailyDish() const {
    return _profile.Mode() == Misc::PlayMode::DailyDish && _dailyDish != nullptr && _dailyDish->PlayedDate();
}

void SpecialLevelAnalytics::ReportStart() {
    Platform::AnalyticsParameters parameters;
    if (IsDailyDish()) {
        const Daily::CalendarDate date = *_dailyDish->PlayedDate();
        parameters.Set(GameAnalytics::Params::DATE, date.ToString());
        parameters.Set(GameAnalytics::Params::LEVEL_NUMBER, _profile.CurrentLevelNum());
        parameters.Set(GameAnalytics::Params::STREAK, _dailyDish->Progress().Streak(date));
        SpecialLevelController().SendEvent(GameAnalytics::Keys::DAILY_DISH_START, parameters, true);
    } else if (_profile.Mode() == Misc::PlayMode::FreeKitchen) {
        parameters.Set(GameAnalytics::Params::GOALS,
                       static_cast<int>(_profile.CurrentLevel()->QuestResultIngredients().size()));
        SpecialLevelController().SendEvent(GameAnalytics::Keys::FREE_KITCHEN_START, parameters, true);
    }
}

void SpecialLevelAnalytics::OnLevelCompleted(const Events::Level::LevelCompletedEvent&) {
    Platform::AnalyticsParameters parameters;
    // The difference is taken in double and narrowed afterwards, so a long-running clock costs no
    // precision: 5000.25 - 4970.0 gives 30.25 seconds.
    const float seconds = static_cast<float>(_clock.Time() - _startLevelTime);
    if (IsDailyDish()) {
        const Daily::CalendarDate date = *_dailyDish->PlayedDate();
        parameters.Set(GameAnalytics::Params::DATE, date.ToString());
        parameters.Set(GameAnalytics::Params::LEVEL_TIME, seconds);
        parameters.Set(GameAnalytics::Params::STREAK, _dailyDish->Progress().StreakWhenDone(date));
        SpecialLevelController().SendEvent(GameAnalytics::Keys::DAILY_DISH_FINISH, parameters, true);
    } else if (_profile.Mode() == Misc::PlayMode::FreeKitchen) {
        parameters.Set(GameAnalytics::Params::GOALS,
                       static_cast<int>(_profile.CurrentLevel()->QuestResultIngredients().size()));
        parameters.Set(GameAnalytics::Params::LEVEL_TIME, seconds);
        SpecialLevelController().SendEvent(GameAnalytics::Keys::FREE_KITCHEN_FINISH, parameters, true);
    }
}

void SpecialLevelAnalytics::Dispose() {
    for (Tarnel::EventSystem::EventSubscription& subscription : _subscriptions) {
        subscription.Dispose();
    }
}

}  // namespace Game::Analytics
