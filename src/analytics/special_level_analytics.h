#pragma once

#include <vector>

#include "game/daily/daily_dish.h"
#include "game/events/level_events.h"
#include "game/events/level_messenger.h"
#include "game/misc/player_profile.h"
#include "platform/core/clock.h"
#include "platform/reactive/disposable.h"
#include "toolkit/event_system/event_subscription.h"

namespace Game::Analytics {

// Reports the levels played outside the level list, in place of LevelAnalytics: the daily dish
// ("Daily_dish_start": day, level number of the list, streak so far; "Daily_dish_finish": day, seconds
// since the start, streak with this dish) and the free kitchen ("Free_kitchen_start" and
// "Free_kitchen_finish": its number of goals, and the seconds at the finish). Such a level starts with
// its scene, as no start window comes before it. One per level.
class SpecialLevelAnalytics final : public Platform::IDisposable {
public:
    // Reports the start. `dailyDish` is needed for the daily dish only. Everything passed in must outlive
    // the object. Throws std::logic_error when no GameAnalyticsController exists.
    SpecialLevelAnalytics(Events::Level::LevelMessenger& levelMessenger, const Misc::PlayerProfile& profile,
                          const Daily::DailyDish* dailyDish, const Platform::Clock& clock);

    // Reports the finish. Throws std::logic_error when no GameAnalyticsController exists.
    void OnLevelCompleted(const Events::Level::LevelCompletedEvent& evnt);

    void Dispose() override;

private:
    bool IsDailyDish() const;
    void ReportStart();

    std::vector<Tarnel::EventSystem::EventSubscription> _subscriptions;
    const Misc::PlayerProfile& _profile;
    const Daily::DailyDish* _dailyDish;
    const Platform::Clock& _clock;
    double _startLevelTime = 0.0;
};

}  // namespace Game::Analytics
