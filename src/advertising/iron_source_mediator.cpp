/*
 * Translates between the ad network's callbacks and the mediator's own events. Requests go
 * straight to the network, and what became of them arrives later through the callbacks hooked in
 * OnEnable, so OnEnable has to run before Initialize for the first load's answer to be heard.
 * Interstitials form a loop: a close, a failed show or a failed load leads back to
 * LoadInterstitial. Rewarded videos are not loaded here; the code only follows their availability
 * and keeps one pending completion with its reward flag.
 */
#include "advertising/iron_source_mediator.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/log.h"

namespace Advertising {

IronSourceMediator::IronSourceMediator(Platform::IAdNetwork& network,
                                       const Platform::INetworkReachability& reachability,
                                       Platform::Scheduler& scheduler)
    : _network(&network), _reachability(&reachability), _scheduler(&scheduler) {}

// The subscriptions and the retry timer hold lambdas that capture the source's `this`, so the copy
// starts without them and hooks itself up in its own OnEnable.
IronSourceMediator::IronSourceMediator(const IronSourceMediator& other)
    : Platform::CopyableComponent<IronSourceMediator>(other),
      AdMediatorBase(other),
      _network(other._network),
      _reachability(other._reachability),
      _scheduler(other._scheduler),
      _apiKeyAndroid(other._apiKeyAndroid),
      _apiKeyIos(other._apiKeyIos) {}

void IronSourceMediator::SetApiKeys(std::string apiKeyAndroid, std::string apiKeyIos) {
    _apiKeyAndroid = std::move(apiKeyAndroid);
    _apiKeyIos = std::move(apiKeyIos);
}

void IronSourceMediator::OnEnable() {
    _sdkHooks.Add(_network->InterstitialShowSucceeded().Subscribe([this] { OnInterstitialShowSucceeded(); }));
    _sdkHooks.Add(_network->InterstitialShowFailed().Subscribe([this] { OnInterstitialShowFailed(); }));
    _sdkHooks.Add(_network->InterstitialReady().Subscribe([this] { OnInterstitialReady(); }));
    _sdkHooks.Add(_network->InterstitialClosed().Subscribe([this] { OnInterstitialClosed(); }));
    _sdkHooks.Add(_network->InterstitialLoadFailed().Subscribe([this] { OnInterstitialLoadFailed(); }));
    _sdkHooks.Add(_network->RewardedVideoRewarded().Subscribe([this] { OnRewardedVideoRewarded(); }));
    _sdkHooks.Add(_network->RewardedVideoOpened().Subscribe([this] { OnRewardedVideoOpened(); }));
    _sdkHooks.Add(_network->RewardedVideoAvailabilityChanged().Subscribe(
        [this](bool available) { OnRewardedVideoAvailabilityChanged(available); }));
    _sdkHooks.Add(_network->RewardedVideoClosed().Subscribe([this] { OnRewardedVideoClosed(); }));
    _sdkHooks.Add(_network->ImpressionSucceeded().Subscribe(
        [this](const std::optional<Platform::AdImpressionRecord>& record) {
            OnImpressionSucceeded(record);
        }));
    _sdkHooks.Add(_network->BannerLoaded().Subscribe([this] { OnBannerLoaded(); }));
    _sdkHooks.Add(_network->BannerLoadFailed().Subscribe([this] { OnBannerLoadFailed(); }));
}

void IronSourceMediator::OnDisable() {
    _sdkHooks.Clear();
}

void IronSourceMediator::Initialize() {
    _network->Init(_apiKeyAndroid);
    // Nothing is requested for rewarded videos; this only marks the start from which their first
    // availability is timed.
    _startLoadRewardedTime = Now();
    LoadInterstitial();
}

void IronSourceMediator::LoadInterstitial() {
    _startLoadInterstitialTime = Now();
    _network->LoadInterstitial();
}

// The latency covers the latest attempt only, because each retry restarts the clock: a load begun
// at 10.0 and ready at 12.5 reports 2.5, however many failures came before. Clearing the count
// makes the next failure wait 2 seconds again.
void IronSourceMediator::OnInterstitialReady() {
    _interstitialRetryAttempt = 0;
    _interstitialPrepared.Raise(static_cast<float>(Now() - _startLoadInterstitialTime));
}

void IronSourceMediator::OnInterstitialLoadFailed() {
    ++_interstitialRetryAttempt;
    // The count itself keeps growing and only the exponent is capped, which also keeps the shift
    // in range: failure 1 waits 2 s, failure 3 waits 8 s, failure 6 and later ones 64 s.
    const int exponent = std::min(MAX_RETRY_EXPONENT, _interstitialRetryAttempt);
    const double delay = static_cast<double>(1 << exponent);
    // One retry at a time: a newer failure's retry replaces one still waiting.
    _retryTimer = _scheduler->After(
        delay, [this] { LoadInterstitial(); }, Platform::Scheduler::TimeKind::Realtime);
}

void IronSourceMediator::ShowInterstitial() {
    _tryShowInterstitial.Raise();
    if (_network->IsInterstitialReady()) {
        _network->ShowInterstitial();
        return;
    }
    _interstitialFailed.Raise(FailureReason());
}

void IronSourceMediator::OnInterstitialShowSucceeded() {
    _showInterstitial.Raise();
}

// The replacement is requested at once, without the back-off; that applies to failed loads only.
void IronSourceMediator::OnInterstitialShowFailed() {
    LoadInterstitial();
}

void IronSourceMediator::OnInterstitialClosed() {
    // Requested before the event, so the next load is already under way when listeners run.
    LoadInterstitial();
    _closeInterstitial.Raise();
}

void IronSourceMediator::ShowRewarded(std::function<void(bool)> onComplete,
                                      std::function<void()> onStartShow) {
    // Completion and flag are set before the network is asked, so callbacks find this request's
    // state and a reward from an earlier video cannot count for it.
    _onRewardedShown = std::move(onComplete);
    _shouldRecieveReward = false;
    if (_network->IsRewardedVideoAvailable()) {
        _network->ShowRewardedVideo();
        if (onStartShow) {
            onStartShow();
        }
    } else {
        _rewardedShowFailed.Raise(FailureReason());
    }
    _tryShowRewarded.Raise();
}

// Losing availability raises nothing. The start time stays as it is, so a repeated `true` is
// measured from the same start: Initialize or the last close.
void IronSourceMediator::OnRewardedVideoAvailabilityChanged(bool available) {
    if (available) {
        _rewardedPrepared.Raise(static_cast<float>(Now() - _startLoadRewardedTime));
    }
}

void IronSourceMediator::OnRewardedVideoOpened() {
    Platform::Log::Info(">>>>>>>>>>>AD manager start show rewarded");
    _startShowRewarded.Raise();
}

// Only remembered here; the completion gets it when the video closes, so the reward has to be
// reported before the close.
void IronSourceMediator::OnRewardedVideoRewarded() {
    _shouldRecieveReward = true;
}

void IronSourceMediator::OnRewardedVideoClosed() {
    // Taken out first: the completion may ask for the next rewarded ad, which stores a new one.
    std::function<void(bool)> onRewardedShown = std::exchange(_onRewardedShown, nullptr);
    if (onRewardedShown) {
        onRewardedShown(_shouldRecieveReward);
    }
    _startLoadRewardedTime = Now();
    _closedRewarded.Raise();
}

void IronSourceMediator::OnImpressionSucceeded(const std::optional<Platform::AdImpressionRecord>& record) {
    if (!record) {
        return;
    }
    ImpressionData data;
    data.AdUnitFormat = record->adUnit;
    data.NetworkName = record->adNetwork;
    data.PublisherRevenue = record->revenue.value_or(0.0);
    _impressionDataRecieved.Raise(data);
}

void IronSourceMediator::LoadBanner() {
    _network->LoadBanner(Platform::BannerSize::Smart, Platform::BannerPosition::Bottom);
}

void IronSourceMediator::OnBannerLoaded() {
    _isBannerReady = true;
}

// Readiness follows load results alone; showing or hiding the banner does not change it.
void IronSourceMediator::OnBannerLoadFailed() {
    _isBannerReady = false;
}

void IronSourceMediator::ShowBanner() {
    _network->DisplayBanner();
}

void IronSourceMediator::HideBanner() {
    _network->HideBanner();
}

// Reachability is read at the moment of the failure. Interstitial failures use this rewarded type
// too.
RewardedFailedType IronSourceMediator::FailureReason() const {
    return _reachability->IsReachable() ? RewardedFailedType::NoVideoAvailable
                                        : RewardedFailedType::NoInternet;
}

// Kept as double; callers subtract first and narrow to float afterwards, so a long uptime does not
// coarsen the latency.
double IronSourceMediator::Now() const {
    return _scheduler->GetClock().RealtimeSinceStartup();
}

}  // namespace Advertising
