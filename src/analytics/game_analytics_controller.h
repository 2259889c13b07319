#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "advertising/impression_data.h"
#include "advertising/rewarded_failed_type.h"
#include "analytics/amplitude_controller.h"
#include "analytics/analytics_saves.h"
#include "platform/core/scheduler.h"
#include "platform/core/task.h"
#include "platform/core/task_scope.h"
#include "platform/reactive/composite_disposable.h"
#include "platform/reactive/reactive_property.h"
#include "platform/reactive/subscription.h"
#include "platform/services/analytics_parameters.h"
#include "platform/services/analytics_service.h"
#include "toolkit/singleton/singleton_behaviour.h"

namespace Game::Analytics {

// The one place through which the game reports analytics: events go to the analytics service and,
// while logging is on, to the log as "Log Event: <name>" (with one "<param> : <value> " line per
// parameter). It turns advertising activity into ad events with persistent counters, reports the
// player's group once, and checks day retention once per application start. Lives in the start scene.
class GameAnalyticsController final : public SingletonBehaviour<GameAnalyticsController> {
public:
    // Name of the group event; takes the group id in place of "{0}".
    static constexpr std::string_view GROUP_EVENT_FORMAT = "Groupid_{0}";

    GameAnalyticsController() = default;
    ~GameAnalyticsController() override;

    // Hands over the collaborators; all must outlive the controller. `amplitude` may be nullptr.
    void Construct(Platform::IAnalyticsService& analytics, IAnalyticsSaves& saves,
                   Platform::Scheduler& scheduler, AmplitudeController* amplitude);

    // Start-up calls this once: it starts the retention check, which runs once per application start.
    void Initialize();

    // Reports an event: the log line (while logging is on), the Amplitude hook (when attached and
    // `useAmplitude`), then the analytics service; empty parameters send the name alone.
    void SendEvent(std::string_view key, const Platform::AnalyticsParameters& parameters = {},
                   bool useAmplitude = true);

    // User properties go to the Amplitude hook only, and are logged as "Log User Property: " only
    // when it is attached.
    void SetUserProperty(std::string_view key, double value);
    void SetUserProperty(std::string_view key, int value);
    void SetUserProperty(std::string_view key, std::string_view value);
    // Passes revenue to the Amplitude hook when attached.
    void LogRevenue(std::string_view key, double revenue);

    // Reports the retention day reached since the first run, if it was not reported yet; days with no
    // run are never reported afterwards.
    void CheckRetention();

    // While the player's choice (observed for the controller's life) is off, no event or user property
    // is logged, handed to the hook or sent, the group and retention reports included.
    void FollowSharingChoice(const Platform::IReadOnlyReactiveProperty<bool>& shareUsageData);
    bool SharingAllowed() const { return _sharingAllowed; }

    bool LogEvents() const { return _logEvents; }
    void SetLogEvents(bool logEvents) { _logEvents = logEvents; }

    // Handlers of the player's group and of the advertising manager's class-level events.
    void OnGroupRecieved(const std::string& group);
    void AdvertisingManager_OnShowInterstitial(const std::string& placement);
    void AdvertisingManager_OnShowRewarded(const std::string& placement);
    void AdvertisingManager_OnInterstitialFailed(const std::string& placement,
                                                 Advertising::RewardedFailedType type);
    void AdvertisingManager_OnRewardedShowFailed(const std::string& placement,
                                                 Advertising::RewardedFailedType type);
    void AdvertisingManager_OnInterstitialPrepared(float latency);
    void AdvertisingManager_OnRewardedPrepared(float latency);
    void AdvertisingManagerOnImpressionDataReceived(const std::string& placement,
                                                    const Advertising::ImpressionData& data);

protected:
    // Subscribes the handlers while the controller is enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    using Counter = IAnalyticsSaves::Counter;

    // The four counters of one kind of ad.
    struct ShowCounters {
        Counter total;
        Counter show;
        Counter noAds;
        Counter noInternet;
    };
    static constexpr ShowCounters INTERSTITIAL_COUNTERS{
        Counter::InterstitialTotalCount, Counter::InterstitialShowCount, Counter::InterstitialNoAdsFailCount,
        Counter::InterstitialNoInternetFailCount};
    static constexpr ShowCounters REWARDED_COUNTERS{Counter::RewardedTotalCount, Counter::RewardedShowCount,
                                                    Counter::RewardedNoAdsFailCount,
                                                    Counter::RewardedNoInternetFailCount};

    Platform::Task RunRetention();
    void ReportShow(std::string_view event, std::string_view userProperty, const ShowCounters& counters,
                    const std::string& placement, float latency, bool showBeforeTotal);
    void ReportFailure(const ShowCounters& counters, Advertising::RewardedFailedType type);
    void Increment(Counter counter);
    void RequireConstructed(const char* operation) const;

    Platform::IAnalyticsService* _analytics = nullptr;
    IAnalyticsSaves* _saves = nullptr;
    AmplitudeController* _amplitude = nullptr;
    bool _logEvents = true;
    bool _sharingAllowed = true;
    Platform::Subscription _sharingChoice;
    float _latencyRewarded = 0.0f;
    float _latencyInterstitial = 0.0f;
    bool _retentionStarted = false;
    std::unique_ptr<Platform::TaskScope> _tasks;
    Platform::CompositeDisposable _subscriptions;
};

}  // namespace Game::Analytics
