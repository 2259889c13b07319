#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/math/random_generator.h"
#include "platform/reactive/subject.h"
#include "platform/scene/object_ref.h"
#include "platform/services/ad_network/ad_network.h"
#include "platform/services/ad_network/ad_presenter.h"
#include "platform/services/ad_network/simulated_ad_network_settings.h"
#include "platform/services/network_reachability.h"

namespace Platform {

// An ad network that runs inside the game. Loads take a random latency of real time and bring an ad
// with the configured fill rate, provided the network was initialised and the device is online when
// the load completes. Shown ads go to the presenter (full-screen overlay, banner strip); the full-screen
// ad's countdown runs on the frame clock's real time, and the player closes it with its close button
// (PressClose). A rewarded video grants its reward when its countdown ends and reloads by itself after
// it closes. Callbacks are raised on the game thread: those caused by a call arrive at the start of the
// next frame, those of loads in the timer phase of the frame the latency ends in.
class SimulatedAdNetwork final : public IAdNetwork {
public:
    // The frame loop and the reachability source must outlive the network.
    SimulatedAdNetwork(SimulatedAdNetworkSettings settings, FrameLoop& frameLoop,
                       const INetworkReachability& reachability);
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;
    ~SimulatedAdNetwork() override;

    // Where ads are drawn from now on; an empty handle (or one whose target is gone) shows nothing,
    // while the ads still run and PressClose still closes them.
    void SetPresenter(ObjectRef<IAdPresenter> presenter);

    const SimulatedAdNetworkSettings& Settings() const { return _settings; }

    void Init(std::string_view appKey) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return _interstitialReady; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return _rewardedAvailable; }
    void ShowRewardedVideo() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;

    // The full-screen ad on screen, if any.
    std::optional<FullScreenAdKind> FullScreenAd() const;
    // Seconds left on its countdown (0 once it ran out, and when no ad is shown).
    double FullScreenSecondsLeft() const;
    // Whether its close button can be pressed now.
    bool CanClose() const;
    // What the close button does: closes the full-screen ad if it can be closed now. Returns whether it
    // closed one.
    bool PressClose();
    bool IsBannerShown() const { return _bannerShown; }

    const IObservable<Unit>& InterstitialShowSucceeded() const override { return _interstitialShowSucceeded; }
    const IObservable<std::string>& InterstitialShowFailed() const override {
        return _interstitialShowFailed;
    }
    const IObservable<Unit>& InterstitialReady() const override { return _interstitialReadySubject; }
    const IObservable<Unit>& InterstitialClosed() const override { return _interstitialClosed; }
    const IObservable<std::string>& InterstitialLoadFailed() const override {
        return _interstitialLoadFailed;
    }
    const IObservable<Unit>& RewardedVideoRewarded() const override { return _rewardedVideoRewarded; }
    const IObservable<Unit>& RewardedVideoOpened() const override { return _rewardedVideoOpened; }
    const IObservable<bool>& RewardedVideoAvailabilityChanged() const override {
        return _rewardedAvailabilityChanged;
    }
    const IObservable<Unit>& RewardedVideoClosed() const override { return _rewardedVideoClosed; }
    const IObservable<std::optional<AdImpressionRecord>>& ImpressionSucceeded() const override {
        return _impressionSucceeded;
    }
    const IObservable<Unit>& BannerLoaded() const override { return _bannerLoadedSubject; }
    const IObservable<std::string>& BannerLoadFailed() const override { return _bannerLoadFailed; }

private:
    struct Session {
        FullScreenAdKind kind = FullScreenAdKind::Interstitial;
        double startRealtime = 0.0;
        double length = 0.0;
        bool rewardGranted = false;
    };

    // Runs `callback` at the start of the next frame.
    void Post(std::function<void()> callback);
    void DeliverPosted();
    // Starts a load whose outcome `onDone` receives after the latency: none for success, else the reason.
    TimerHandle StartLoad(std::function<void(std::optional<std::string>)> onDone);
    std::optional<std::string> LoadFailure();
    void StartRewardedLoad();
    void BeginSession(FullScreenAdKind kind, double length, const std::string& adUnit);
    void TickSession();
    void EndSession();
    AdImpressionRecord Impression(const SimulatedAdNetworkSettings::AdUnit& unit) const;
    double Now() const;
    IAdPresenter* Presenter() const { return _presenter.Get(); }

    SimulatedAdNetworkSettings _settings;
    FrameLoop& _frameLoop;
    const INetworkReachability& _reachability;
    RandomGenerator _random;
    ObjectRef<IAdPresenter> _presenter;
    FrameHook _postedHook;
    FrameHook _sessionHook;
    std::vector<std::function<void()>> _posted;
    std::vector<std::function<void()>> _delivering;

    bool _initialized = false;
    bool _interstitialLoading = false;
    bool _interstitialReady = false;
    bool _rewardedLoading = false;
    bool _rewardedAvailable = false;
    bool _bannerLoading = false;
    bool _bannerLoaded = false;
    bool _bannerShown = false;
    BannerPosition _bannerPosition = BannerPosition::Bottom;
    std::optional<Session> _session;
    TimerHandle _interstitialTimer;
    TimerHandle _rewardedTimer;
    TimerHandle _bannerTimer;

    Subject<Unit> _interstitialShowSucceeded;
    Subject<std::string> _interstitialShowFailed;
    Subject<Unit> _interstitialReadySubject;
    Subject<Unit> _interstitialClosed;
    Subject<std::string> _interstitialLoadFailed;
    Subject<Unit> _rewardedVideoRewarded;
    Subject<Unit> _rewardedVideoOpened;
    Subject<bool> _rewardedAvailabilityChanged;
    Subject<Unit> _rewardedVideoClosed;
    Subject<std::optional<AdImpressionRecord>> _impressionSucceeded;
    Subject<Unit> _bannerLoadedSubject;
    Subject<std::string> _bannerLoadFailed;
};

}  // namespace Platform
