#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "advertising/advertising_events.h"
#include "analytics/game_analytics_controller.h"
#include "app/analytics_saves_entries.h"
#include "app/saves.h"
#include "platform/core/frame_loop.h"
#include "platform/services/analytics_service.h"
#include "platform/storage/memory_preference_store.h"

namespace Game::Analytics::Testing {

// Keeps what the game sent, in order.
class FakeAnalyticsService final : public Platform::IAnalyticsService {
public:
    struct Event {
        std::string name;
        Platform::AnalyticsParameters parameters;
        bool withParameters = false;

        bool operator==(const Event&) const = default;
    };

    void CustomEvent(std::string_view name) override {
        events.push_back(Event{std::string(name), {}, false});
    }
    void CustomEvent(std::string_view name, const Platform::AnalyticsParameters& parameters) override {
        events.push_back(Event{std::string(name), parameters, true});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Event& event : events) {
            names.push_back(event.name);
        }
        return names;
    }

    std::vector<Event> events;
};

// The raising side of the advertising manager's class-level events, as the manager uses it.
struct AdvertisingEventsRaiser : Advertising::AdvertisingEvents {
    using AdvertisingEvents::ImpressionDataReceived;
    using AdvertisingEvents::InterstitialFailed;
    using AdvertisingEvents::InterstitialPrepared;
    using AdvertisingEvents::RewardedPrepared;
    using AdvertisingEvents::RewardedShowFailed;
    using AdvertisingEvents::ShowInterstitialEvent;
    using AdvertisingEvents::StartShowRewarded;
};

// One application run: the Saves table over a preference store that outlives the run, and an
// analytics controller wired to it. Restarting is making a new run over the same store.
struct AnalyticsRun {
    AnalyticsRun(Platform::IPreferenceStore& store, Platform::FrameLoop& loop, bool withAmplitude = true)
        : saves(store, loop.GetClock(), SaveLocations{}, "1.0"), analyticsSaves(saves, loop.GetClock()) {
        controller.Construct(service, analyticsSaves, loop.GetScheduler(),
                             withAmplitude ? &amplitude : nullptr);
    }

    Saves saves;
    AnalyticsSavesEntries analyticsSaves;
    FakeAnalyticsService service;
    AmplitudeController amplitude;
    GameAnalyticsController controller;
};

// A local wall-clock time of the test's calendar: day `day` of March 2025 at `hour`:00, in a zone
// two hours ahead of UTC.
inline Platform::Clock::TimePoint LocalMarch2025(int day, int hour) {
    using namespace std::chrono;
    const sys_days date = year(2025) / March / day;
    return Platform::Clock::TimePoint(date + hours(hour) - hours(2));
}

}  // namespace Game::Analytics::Testing
