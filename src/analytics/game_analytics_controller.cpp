/*
 * Turns ad, group and retention activity into calls to SendEvent, which applies the player's
 * sharing choice, writes the log line and then hands the event to the optional hook and the
 * analytics service. Construct has to come first; OnEnable connects the handlers and Initialize
 * starts the delayed retention check. Ad failures and preparation times send nothing themselves:
 * they update saved counters or latency fields, which the next shown ad of that kind reports.
 */
#include "analytics/game_analytics_controller.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "advertising/advertising_events.h"
#include "analytics/game_analytics.h"
#include "game/events/game_events.h"
#include "platform/core/awaiters.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"

namespace Game::Analytics {
namespace {

using Advertising::AdvertisingEvents;
using Advertising::RewardedFailedType;

std::string NumberText(double value) {
    return Platform::ShortestText(value);
}

}  // namespace

// Members are destroyed in reverse order of declaration, so the event subscriptions go first, then
// the task scope, then the sharing subscription.
GameAnalyticsController::~GameAnalyticsController() = default;

void GameAnalyticsController::Construct(Platform::IAnalyticsService& analytics, IAnalyticsSaves& saves,
                                        Platform::Scheduler& scheduler, AmplitudeController* amplitude) {
    _analytics = &analytics;
    _saves = &saves;
    _amplitude = amplitude;
    // The task scope also marks the controller as constructed: RequireConstructed tests this
    // pointer and no other.
    _tasks = std::make_unique<Platform::TaskScope>(scheduler);
}

void GameAnalyticsController::FollowSharingChoice(
    const Platform::IReadOnlyReactiveProperty<bool>& shareUsageData) {
    // The handle is kept apart from _subscriptions, so OnDisable does not end it and the choice is
    // still followed while the controller is disabled. Until the callback first runs, sharing
    // counts as allowed.
    _sharingChoice = shareUsageData.Subscribe([this](bool allowed) { _sharingAllowed = allowed; });
}

void GameAnalyticsController::RequireConstructed(const char* operation) const {
    if (_tasks == nullptr) {
        throw std::logic_error(std::string("GameAnalyticsController: ") + operation +
                               " before Construct; hand the controller its collaborators first");
    }
}

void GameAnalyticsController::OnEnable() {
    // The handlers capture this, so each subscription goes into _subscriptions, where OnDisable
    // can end them together.
    _subscriptions.Add(Events::GameEvents::OnGroupRecieved().Subscribe(
        [this](const std::string& group) { OnGroupRecieved(group); }));
    _subscriptions.Add(AdvertisingEvents::OnShowInterstitial().Subscribe(
        [this](const std::string& placement) { AdvertisingManager_OnShowInterstitial(placement); }));
    _subscriptions.Add(AdvertisingEvents::OnStartShowRewarded().Subscribe(
        [this](const std::string& placement) { AdvertisingManager_OnShowRewarded(placement); }));
    _subscriptions.Add(AdvertisingEvents::OnInterstitialFailed().Subscribe(
        [this](const std::string& placement, RewardedFailedType type) {
            AdvertisingManager_OnInterstitialFailed(placement, type);
        }));
    _subscriptions.Add(AdvertisingEvents::OnRewardedShowFailed().Subscribe(
        [this](const std::string& placement, RewardedFailedType type) {
            AdvertisingManager_OnRewardedShowFailed(placement, type);
        }));
    _subscriptions.Add(AdvertisingEvents::OnInterstitialPrepared().Subscribe(
        [this](float latency) { AdvertisingManager_OnInterstitialPrepared(latency); }));
    _subscriptions.Add(AdvertisingEvents::OnRewardedPrepared().Subscribe(
        [this](float latency) { AdvertisingManager_OnRewardedPrepared(latency); }));
    _subscriptions.Add(AdvertisingEvents::OnImpressionDataReceived().Subscribe(
        [this](const std::string& placement, const Advertising::ImpressionData& data) {
            AdvertisingManagerOnImpressionDataReceived(placement, data);
        }));
}

void GameAnalyticsController::OnDisable() {
    _subscriptions.Clear();
}

void GameAnalyticsController::Initialize() {
    RequireConstructed("Initialize");
    // The flag is set before the task starts and is never cleared, so a repeated call cannot start
    // a second retention check.
    if (_retentionStarted) {
        return;
    }
    _retentionStarted = true;
    _tasks->Start(RunRetention());
}

void GameAnalyticsController::SendEvent(std::string_view key, const Platform::AnalyticsParameters& parameters,
                                        bool useAmplitude) {
    // Checked before the sharing choice, so a missing Construct throws even when the event would
    // have been dropped.
    RequireConstructed("SendEvent");
    // The event is dropped, not queued for later. Counters and dates that callers keep in the
    // saves still change while sharing is off.
    if (!_sharingAllowed) {
        return;
    }
    if (_logEvents) {
        std::string message = "Log Event: " + std::string(key);
        if (!parameters.Empty()) {
            message += '\n';
            for (const Platform::AnalyticsParameters::Entry& entry : parameters) {
                message += entry.name + " : " + Platform::AnalyticsValueText(entry.value) + " \n";
            }
        }
        Platform::Log::Info(message);
    }
    if (_amplitude != nullptr && useAmplitude) {
        if (parameters.Empty()) {
            _amplitude->LogEvent(key);
        } else {
            _amplitude->LogEvent(key, parameters);
        }
    }
    if (parameters.Empty()) {
        _analytics->CustomEvent(key);
    } else {
        _analytics->CustomEvent(key, parameters);
    }
}

void GameAnalyticsController::SetUserProperty(std::string_view key, double value) {
    // Before Construct the hook pointer is null, so an early call returns quietly, where SendEvent
    // would throw.
    if (_amplitude == nullptr || !_sharingAllowed) {
        return;
    }
    _amplitude->SetUserProperty(key, value);
    if (_logEvents) {
        Platform::Log::Info("Log User Property: " + std::string(key) + "\n" + NumberText(value));
    }
}

void GameAnalyticsController::SetUserProperty(std::string_view key, int value) {
    if (_amplitude == nullptr || !_sharingAllowed) {
        return;
    }
    _amplitude->SetUserProperty(key, value);
    if (_logEvents) {
        Platform::Log::Info("Log User Property: " + std::string(key) + "\n" + std::to_string(value));
    }
}

void GameAnalyticsController::SetUserProperty(std::string_view key, std::string_view value) {
    if (_amplitude == nullptr || !_sharingAllowed) {
        return;
    }
    _amplitude->SetUserProperty(key, value);
    if (_logEvents) {
        Platform::Log::Info("Log User Property: " + std::string(key) + "\n" + std::string(value));
    }
}

void GameAnalyticsController::LogRevenue(std::string_view key, double revenue) {
    if (_amplitude != nullptr) {
        _amplitude->LogRevenue(key, revenue);
    }
}

void GameAnalyticsController::Increment(Counter counter) {
    const int value = _saves->Get(counter);
    // A counter that reached the top stays there rather than wrapping to a negative count.
    _saves->Set(counter, value < INT_MAX ? value + 1 : value);
}

void GameAnalyticsController::ReportShow(std::string_view event, std::string_view userProperty,
                                         const ShowCounters& counters, const std::string& placement,
                                         float latency, bool showBeforeTotal) {
    RequireConstructed("an ad show report");
    // The flag changes only the order of the two writes; the counters are distinct, so the
    // resulting values are the same either way.
    if (showBeforeTotal) {
        Increment(counters.show);
        Increment(counters.total);
    } else {
        Increment(counters.total);
        Increment(counters.show);
    }
    // Read after the increment so that the number includes this show: a stored 4 is sent as 5,
    // both in the event and as the user property.
    const int shows = _saves->Get(counters.show);
    Platform::AnalyticsParameters parameters;
    parameters.Set(GameAnalytics::Params::COUNT_SHOW_INTERSTITIAL, shows);
    parameters.Set(GameAnalytics::Params::PLACEMENT, placement);
    parameters.Set(GameAnalytics::Params::FAILED_NO_ADS_COUNT, _saves->Get(counters.noAds));
    parameters.Set(GameAnalytics::Params::FAILED_NO_INET_COUNT, _saves->Get(counters.noInternet));
    parameters.Set(GameAnalytics::Params::LATENCY, latency);
    SendEvent(event, parameters, true);
    SetUserProperty(userProperty, shows);
    // The resets must follow the reads above. After three NoVideoAvailable failures, this show
    // sends no_ads_fail 3, and the next one sends 0 if nothing fails in between.
    _saves->Set(counters.noInternet, 0);
    _saves->Set(counters.noAds, 0);
}

void GameAnalyticsController::ReportFailure(const ShowCounters& counters, RewardedFailedType type) {
    RequireConstructed("an ad failure report");
    // The total rises for each failure, whatever its type, and also for each show, so it counts
    // attempts. A type of None changes no other counter.
    Increment(counters.total);
    if (type == RewardedFailedType::NoVideoAvailable) {
        Increment(counters.noAds);
    } else if (type == RewardedFailedType::NoInternet) {
        Increment(counters.noInternet);
    }
}

void GameAnalyticsController::AdvertisingManager_OnShowInterstitial(const std::string& placement) {
    ReportShow(GameAnalytics::Keys::INTERSTITIAL_SHOW, GameAnalytics::UserProperties::INTERSTITIALS_COUNT,
               INTERSTITIAL_COUNTERS, placement, _latencyInterstitial, false);
}

void GameAnalyticsController::AdvertisingManager_OnShowRewarded(const std::string& placement) {
    ReportShow(GameAnalytics::Keys::VIDEO_SHOW, GameAnalytics::UserProperties::VIDEO_COUNT, REWARDED_COUNTERS,
               placement, _latencyRewarded, true);
}

void GameAnalyticsController::AdvertisingManager_OnInterstitialFailed(const std::string& /*placement*/,
                                                                      RewardedFailedType type) {
    ReportFailure(INTERSTITIAL_COUNTERS, type);
}

void GameAnalyticsController::AdvertisingManager_OnRewardedShowFailed(const std::string& /*placement*/,
                                                                      RewardedFailedType type) {
    ReportFailure(REWARDED_COUNTERS, type);
}

void GameAnalyticsController::AdvertisingManager_OnInterstitialPrepared(float latency) {
    // Kept until the next "prepared" event replaces it; showing an ad does not clear it, so two
    // shows in a row can report the same latency.
    _latencyInterstitial = latency;
}

void GameAnalyticsController::AdvertisingManager_OnRewardedPrepared(float latency) {
    _latencyRewarded = latency;
}

void GameAnalyticsController::AdvertisingManagerOnImpressionDataReceived(
    const std::string& /*placement*/, const Advertising::ImpressionData& /*data*/) {}

void GameAnalyticsController::OnGroupRecieved(const std::string& group) {
    // The id becomes part of the event name: group "7" is sent as "Groupid_7" without parameters.
    // This call also throws before _saves is used if Construct has not run.
    SendEvent(GameAnalytics::Format(GROUP_EVENT_FORMAT, group), {}, true);
    SetUserProperty(GameAnalytics::UserProperties::USER_GROUP_ID, std::string_view(group));
    _saves->SetFirstLaunchDateToNow();
}

Platform::Task GameAnalyticsController::RunRetention() {
    // Initialize returns without waiting for this; the saves are read only after the second has
    // passed.
    co_await Platform::WaitSeconds(1.0);
    // A value above zero marks the first run. It is cleared before day 0 is sent, so later starts
    // take the other branch and compare against the stored day.
    if (_saves->Get(Counter::IsFirstRun) > 0) {
        _saves->SetFirstRunDateToNow();
        _saves->Set(Counter::LastRetantionDay, 0);
        _saves->Set(Counter::IsFirstRun, 0);
        SendEvent(GameAnalytics::Format(GameAnalytics::Keys::RETENTION, "0"), {}, true);
    } else {
        CheckRetention();
    }
}

void GameAnalyticsController::CheckRetention() {
    RequireConstructed("CheckRetention");
    using namespace std::chrono;
    const Platform::Clock& clock = _tasks->GetScheduler().GetClock();
    const auto today = floor<days>(clock.LocalNow());
    // Measuring to today's noon makes the result independent of the hour of this launch. After a
    // first run on Monday at 10:00, any launch on Tuesday gives 26 hours, day 1. After a first run
    // on Monday at 18:00, Tuesday gives 18 hours, still day 0, and Wednesday gives 42 hours, day
    // 1.
    const auto noon = today + hours(12);
    // In floating point, so that a damaged first-run date far in the past or future cannot overflow.
    const double elapsedSeconds = duration<double>(noon.time_since_epoch()).count() -
                                  duration<double>(_saves->FirstRunDate().time_since_epoch()).count();
    const double elapsedDays = elapsedSeconds / duration<double>(days(1)).count();
    // Rounds toward zero, so a first run this afternoon, which lies after noon and gives a
    // negative fraction, counts as day 0.
    const double whole = std::trunc(elapsedDays);
    // Only a day later than the stored one passes, so a second launch on the same day sends
    // nothing. The INT_MAX test must precede the cast below, because converting a double outside
    // the range of int is undefined.
    if (!(whole > static_cast<double>(_saves->Get(Counter::LastRetantionDay))) || whole > INT_MAX) {
        return;
    }
    const int day = static_cast<int>(whole);
    // Stores the day actually reached: with 1 stored and 4 reached, only "Retentionsd_4_day" is
    // sent.
    _saves->Set(Counter::LastRetantionDay, day);
    SendEvent(GameAnalytics::Format(GameAnalytics::Keys::RETENTION, std::to_string(day)), {}, true);
}

}  // namespace Game::Analytics
