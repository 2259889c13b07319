#pragma once

#include <functional>
#include <optional>
#include <string>

#include "advertising/ad_mediator_base.h"
#include "platform/core/scheduler.h"
#include "platform/reactive/composite_disposable.h"
#include "platform/scene/component.h"
#include "platform/services/ad_network/ad_network.h"
#include "platform/services/network_reachability.h"

namespace Advertising {

// The working mediator: drives the ad network, keeps an interstitial loaded (retrying failed loads with
// a back-off of 2, 4, 8 ... 64 seconds of real time), shows interstitials, rewarded videos and the
// banner, measures how long ads took to become ready, and turns the network's callbacks into the
// mediator events. The network's callbacks are followed while the mediator is enabled.
class IronSourceMediator final : public Platform::CopyableComponent<IronSourceMediator>,
                                 public AdMediatorBase {
public:
    static constexpr const char* FULL_TYPE_NAME = "Advertising.IronSourceMediator";
    // Longest retry delay is 2^MAX_RETRY_EXPONENT seconds.
    static constexpr int MAX_RETRY_EXPONENT = 6;

    // The network, reachability source and scheduler must outlive the mediator. The scheduler's clock
    // gives the real time the latencies and retries are measured in.
    IronSourceMediator(Platform::IAdNetwork& network, const Platform::INetworkReachability& reachability,
                       Platform::Scheduler& scheduler);
    // A copy keeps the collaborators and the app keys, not the run-time state.
    IronSourceMediator(const IronSourceMediator& other);

    // The app keys (authored data); only the first is passed to the network.
    void SetApiKeys(std::string apiKeyAndroid, std::string apiKeyIos);

    // Starts the network with the app key, starts the rewarded wait and loads an interstitial.
    void Initialize() override;
    // Asks the network for an interstitial; the retry timer calls it too.
    void LoadInterstitial();
    // Raises OnTryShowInterstitial, then shows the ready interstitial or raises OnInterstitialFailed.
    void ShowInterstitial() override;
    // Shows the available rewarded video and calls `onStartShow`, or raises OnRewardedShowFailed; then
    // raises OnTryShowRewarded. `onComplete(earned)` runs once, when a shown video closes.
    void ShowRewarded(std::function<void(bool)> onComplete, std::function<void()> onStartShow) override;
    void ShowBanner() override;
    void HideBanner() override;
    // Asks for a smart banner at the bottom of the screen.
    void LoadBanner() override;
    bool IsInterstitialReady() const override { return _network->IsInterstitialReady(); }
    bool IsRewardedReady() const override { return _network->IsRewardedVideoAvailable(); }
    bool IsBannerReady() const override { return _isBannerReady; }
    const char* FullTypeName() const override { return FULL_TYPE_NAME; }

    // Failed interstitial loads since the last successful one.
    int InterstitialRetryAttempt() const { return _interstitialRetryAttempt; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInterstitialShowSucceeded();
    void OnInterstitialShowFailed();
    void OnInterstitialReady();
    void OnInterstitialClosed();
    void OnInterstitialLoadFailed();
    void OnRewardedVideoRewarded();
    void OnRewardedVideoOpened();
    void OnRewardedVideoAvailabilityChanged(bool available);
    void OnRewardedVideoClosed();
    void OnImpressionSucceeded(const std::optional<Platform::AdImpressionRecord>& record);
    void OnBannerLoaded();
    void OnBannerLoadFailed();
    RewardedFailedType FailureReason() const;
    double Now() const;

    Platform::IAdNetwork* _network;
    const Platform::INetworkReachability* _reachability;
    Platform::Scheduler* _scheduler;
    std::string _apiKeyAndroid;
    std::string _apiKeyIos;
    int _interstitialRetryAttempt = 0;
    double _startLoadInterstitialTime = 0.0;
    double _startLoadRewardedTime = 0.0;
    bool _isBannerReady = false;
    std::function<void(bool)> _onRewardedShown;
    bool _shouldRecieveReward = false;
    Platform::TimerHandle _retryTimer;
    Platform::CompositeDisposable _sdkHooks;
};

}  // namespace Advertising
