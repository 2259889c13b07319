#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "advertising/ad_mediator.h"
#include "advertising/advertising_events.h"
#include "platform/core/scheduler.h"
#include "platform/core/task.h"
#include "platform/core/task_scope.h"
#include "platform/reactive/composite_disposable.h"
#include "platform/scene/object_ref.h"
#include "remote_config/remote_config_bool.h"
#include "remote_config/remote_config_int.h"
#include "remote_config/remote_config_string.h"
#include "toolkit/singleton/singleton_behaviour.h"

namespace Advertising {

// The game's one entry point for interstitial, rewarded and banner ads. At initialisation it keeps the
// mediator on its object whose full type name equals the remote mediator type, destroys the other
// mediators and initialises the chosen one. It lets an interstitial through only while no ad is on
// screen and the cooldown after the last interstitial (or earned reward) has run out, hides the banner
// for full-screen ads, and re-raises every mediator event as a class-level event with the placement
// of the request it belongs to. Lives in the start scene; the mediators sit on the same object.
class AdvertisingManager final : public SingletonBehaviour<AdvertisingManager>, public AdvertisingEvents {
public:
    // The remote records the manager reads; all must be given and outlive the manager.
    struct RemoteConfigs {
        // Seconds without interstitial after an interstitial closed.
        const Game::Remote::RemoteConfigInt* afterInterstitialCooldown = nullptr;
        // Seconds without interstitial after a rewarded ad was earned.
        const Game::Remote::RemoteConfigInt* afterRewardedCooldown = nullptr;
        // The banner switch.
        const Game::Remote::RemoteConfigBool* bannerAvailability = nullptr;
        // The banner gate: only whether it has a value counts.
        const Game::Remote::RemoteConfigInt* bannerStartLevel = nullptr;
        // Full type name of the mediator to use ("Advertising.IronSourceMediator").
        const Game::Remote::RemoteConfigString* mediatorType = nullptr;
    };

    // The scheduler runs the initialisation routine; its clock's real time measures the cooldowns.
    // Throws std::invalid_argument when a record is missing.
    AdvertisingManager(Platform::Scheduler& scheduler, RemoteConfigs configs);
    ~AdvertisingManager() override;

    // Starts the initialisation routine and returns: picks, initialises and follows the mediator. Start-up
    // calls it once, after the remote records were filled; a second call throws std::logic_error.
    void Initialize();

    // Requests an interstitial for `placement`. The placement is recorded even when the request is
    // refused (another ad on screen, or the cooldown runs); a refused request raises no event.
    void ShowInterstitial(std::string_view placement);
    // Shows an interstitial as a rewarded one if the mediator has one ready, whatever the cooldown;
    // `onComplete` runs when it closes. Otherwise nothing happens and `onComplete` never runs.
    void ShowRewardedInterstitial(std::string_view placement, std::function<void()> onComplete);
    // Shows a rewarded ad: `onComplete(true)` when the reward was earned (which also starts the
    // interstitial cooldown), `onComplete(false)` when it was left without; `onStartShow` when it starts.
    // Either may be empty. Without a mediator nothing happens.
    void ShowRewarded(std::string_view placement, std::function<void(bool)> onComplete,
                      std::function<void()> onStartShow);
    // Shows the banner when the banner switch is on and the start-level record is filled, loading one
    // first if the mediator has none ready.
    void ShowBanner();
    void HideBanner();

    // No interstitial or rewarded ad on screen and the cooldown has run out.
    bool IsInterstitialAvailable() const;
    // The mediator has an interstitial ready; false without a mediator.
    bool IsRewardedInterstitialAvailable() const;

    // The chosen mediator; nullptr before initialisation and when no mediator matched.
    IAdMediator* Mediator() const { return _mediator.Get(); }
    // Real time (seconds since launch) before which no interstitial is let through; minus infinity
    // until the first cooldown starts.
    double NextAvailableInterstitialTime() const { return _nextAvailableInterstitialTime; }

protected:
    void OnDisable() override;

private:
    Platform::Task InitializeRoutine();
    void SubscribeMediator(IAdMediator& mediator);
    void OnCloseInterstitialHandler();
    void OnClosedRewardedHandler();
    void OnImpressionDataRecievedHandler(const ImpressionData& data);
    double Now() const;

    Platform::Scheduler& _scheduler;
    const Game::Remote::RemoteConfigInt& _afterInterstitialCooldown;
    const Game::Remote::RemoteConfigInt& _afterRewardedCooldown;
    const Game::Remote::RemoteConfigBool& _bannerAvailabilityConfig;
    const Game::Remote::RemoteConfigInt& _bannerStartLevelConfig;
    const Game::Remote::RemoteConfigString& _mediatorType;
    std::function<void()> _onRewardedInterstitialCallback;
    std::string _interstitialPlacement;
    std::string _rewardedPlacement;
    // Starts below any clock reading, so the first interstitial is never held back, even in the very
    // first frame (when real time still reads 0).
    double _nextAvailableInterstitialTime = -std::numeric_limits<double>::infinity();
    bool _isInterstitialShowing = false;
    bool _isRewardedShowing = false;
    bool _isReady = false;
    bool _initializeCalled = false;
    Platform::ObjectRef<IAdMediator> _mediator;
    Platform::CompositeDisposable _mediatorSubscriptions;
    Platform::TaskScope _tasks;
};

}  // namespace Advertising
