/*
 * Sits between the game and one chosen mediator: requests go down through the stored mediator
 * reference, and the mediator's events come back through subscriptions that re-raise them for
 * listeners. Both directions share the last placement of either ad kind, two on-screen flags and
 * the earliest time for the next interstitial. Requests write the placements, show events set the
 * flags, and the close handlers reset both. Until InitializeRoutine has found a mediator, show
 * requests return without effect.
 */
#include "advertising/advertising_manager.h"

#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/awaiters.h"
#include "platform/core/log.h"
#include "platform/scene/scene_object.h"

namespace Advertising {

namespace {

// Turns a pointer that may be null into a reference, so the constructor can bind its reference
// members directly; `field` only serves the message.
template <class T>
const T& Require(const T* record, const char* field) {
    if (record == nullptr) {
        throw std::invalid_argument(std::string("AdvertisingManager: the remote record '") + field +
                                    "' is missing; pass every record of RemoteConfigs");
    }
    return *record;
}

}  // namespace

// A missing record throws from the initializer list, so no half-built manager exists. The records
// are held by reference and read at the moment of use, not captured here.
AdvertisingManager::AdvertisingManager(Platform::Scheduler& scheduler, RemoteConfigs configs)
    : _scheduler(scheduler),
      _afterInterstitialCooldown(Require(configs.afterInterstitialCooldown, "afterInterstitialCooldown")),
      _afterRewardedCooldown(Require(configs.afterRewardedCooldown, "afterRewardedCooldown")),
      _bannerAvailabilityConfig(Require(configs.bannerAvailability, "bannerAvailability")),
      _bannerStartLevelConfig(Require(configs.bannerStartLevel, "bannerStartLevel")),
      _mediatorType(Require(configs.mediatorType, "mediatorType")),
      _tasks(scheduler) {}

// Members go in reverse order of declaration: the task scope first, then the subscriptions, and
// only later the placements and callback that the handlers use through `this`.
AdvertisingManager::~AdvertisingManager() = default;

void AdvertisingManager::Initialize() {
    if (_initializeCalled) {
        throw std::logic_error("AdvertisingManager: Initialize was called twice; start-up calls it once");
    }
    // Set before the routine starts, so a second call is refused even while the first routine is
    // still waiting.
    _initializeCalled = true;
    _tasks.Start(InitializeRoutine());
}

Platform::Task AdvertisingManager::InitializeRoutine() {
    _isReady = true;
    co_await Platform::WaitUntil([this] { return _isReady; });

    std::vector<IAdMediator*> attached = GetSceneObject().GetComponents<IAdMediator>();
    IAdMediator* chosen = nullptr;
    const std::optional<std::string>& wanted = _mediatorType.Value();
    // The first exact match wins and ends the loop, so mediators after it are not logged. An unset
    // type matches nothing.
    for (IAdMediator* mediator : attached) {
        const std::string name = mediator->FullTypeName();
        Platform::Log::Info(name);
        if (wanted && name == *wanted) {
            chosen = mediator;
            break;
        }
    }
    // Without a match the attached mediators are left as they are, and Mediator() keeps returning
    // nullptr.
    if (chosen == nullptr) {
        co_return;
    }
    for (IAdMediator* other : attached) {
        // Compares dynamic types rather than addresses, so a second component of the chosen class
        // is kept too, though it is neither initialised nor followed.
        if (typeid(*other) == typeid(*chosen)) {
            continue;
        }
        // Disabled at once so it lets go of the network before its deferred destruction.
        auto* component = dynamic_cast<Platform::Component*>(other);
        component->SetEnabled(false);
        component->Destroy();
    }
    _mediator = Platform::ObjectRef<IAdMediator>(chosen, dynamic_cast<Platform::Component*>(chosen));
    chosen->Initialize();
    SubscribeMediator(*chosen);
}

// The handlers read the placement when an event arrives, not when they subscribe, so one
// subscription serves every later request.
void AdvertisingManager::SubscribeMediator(IAdMediator& mediator) {
    _mediatorSubscriptions.Add(mediator.OnImpressionDataRecieved().Subscribe(
        [this](const ImpressionData& data) { OnImpressionDataRecievedHandler(data); }));
    _mediatorSubscriptions.Add(mediator.OnRewardedShowFailed().Subscribe(
        [this](RewardedFailedType type) { RewardedShowFailed().Raise(_rewardedPlacement, type); }));
    _mediatorSubscriptions.Add(mediator.OnInterstitialFailed().Subscribe(
        [this](RewardedFailedType type) { InterstitialFailed().Raise(_interstitialPlacement, type); }));
    _mediatorSubscriptions.Add(mediator.OnTryShowInterstitial().Subscribe(
        [this] { TryShowInterstitial().Raise(_interstitialPlacement); }));
    _mediatorSubscriptions.Add(mediator.OnShowInterstitial().Subscribe([this] {
        // Set before the event goes out, so a listener that asks IsInterstitialAvailable() already
        // gets false.
        _isInterstitialShowing = true;
        ShowInterstitialEvent().Raise(_interstitialPlacement);
    }));
    _mediatorSubscriptions.Add(
        mediator.OnTryShowRewarded().Subscribe([this] { TryShowRewarded().Raise(_rewardedPlacement); }));
    _mediatorSubscriptions.Add(mediator.OnStartShowRewarded().Subscribe([this] {
        _isRewardedShowing = true;
        StartShowRewarded().Raise(_rewardedPlacement);
    }));
    _mediatorSubscriptions.Add(mediator.OnInterstitialPrepared().Subscribe(
        [](float latency) { InterstitialPrepared().Raise(latency); }));
    _mediatorSubscriptions.Add(
        mediator.OnRewardedPrepared().Subscribe([](float latency) { RewardedPrepared().Raise(latency); }));
    _mediatorSubscriptions.Add(
        mediator.OnCloseInterstitial().Subscribe([this] { OnCloseInterstitialHandler(); }));
    _mediatorSubscriptions.Add(mediator.OnClosedRewarded().Subscribe([this] { OnClosedRewardedHandler(); }));
}

void AdvertisingManager::OnDisable() {
    // The handlers capture `this`; dropping the subscriptions stops mediator events from reaching
    // a disabled manager.
    _mediatorSubscriptions.Clear();
}

void AdvertisingManager::ShowInterstitial(std::string_view placement) {
    IAdMediator* mediator = Mediator();
    if (mediator == nullptr) {
        return;
    }
    _interstitialPlacement = placement;
    Platform::Log::Info("ShowInterstitial(" + _interstitialPlacement + ")");
    // Readiness is not tested here: a mediator with nothing loaded raises OnInterstitialFailed,
    // which is passed on with the placement recorded above.
    if (!IsInterstitialAvailable()) {
        return;
    }
    mediator->HideBanner();
    mediator->ShowInterstitial();
}

void AdvertisingManager::ShowRewardedInterstitial(std::string_view placement,
                                                  std::function<void()> onComplete) {
    if (!IsRewardedInterstitialAvailable()) {
        return;
    }
    // Stored before the request, so it is in place whenever the close event comes. A callback
    // still waiting from an earlier request is replaced.
    _onRewardedInterstitialCallback = std::move(onComplete);
    _interstitialPlacement = placement;
    // Needs no null check, because the availability test above is true only with a mediator.
    IAdMediator* mediator = Mediator();
    mediator->HideBanner();
    mediator->ShowInterstitial();
}

void AdvertisingManager::ShowRewarded(std::string_view placement, std::function<void(bool)> onComplete,
                                      std::function<void()> onStartShow) {
    IAdMediator* mediator = Mediator();
    if (mediator == nullptr) {
        return;
    }
    _rewardedPlacement = placement;
    // The mediator may call this after the manager is gone (both go down with the start scene).
    Platform::ObjectRef<AdvertisingManager> self(this);
    // The caller's callback runs first, then the cooldown starts, and only for an earned reward:
    // at 100 s with a cooldown of 30 the next interstitial time becomes 130. An unearned close
    // leaves the time unchanged.
    auto completion = [self, onComplete = std::move(onComplete)](bool earned) {
        if (onComplete) {
            onComplete(earned);
        }
        if (AdvertisingManager* manager = self.Get(); manager != nullptr && earned) {
            manager->_nextAvailableInterstitialTime =
                manager->Now() + manager->_afterRewardedCooldown.RequiredValue();
        }
    };
    mediator->HideBanner();
    mediator->ShowRewarded(std::move(completion), std::move(onStartShow));
}

void AdvertisingManager::ShowBanner() {
    IAdMediator* mediator = Mediator();
    if (mediator == nullptr) {
        return;
    }
    const std::optional<bool>& enabled = _bannerAvailabilityConfig.Value();
    // An unset switch counts as off, and the number in the start-level record is not compared with
    // anything.
    if (!enabled || !*enabled || !_bannerStartLevelConfig.Value()) {
        return;
    }
    if (mediator->IsBannerReady()) {
        mediator->ShowBanner();
    } else {
        mediator->LoadBanner();
    }
}

void AdvertisingManager::HideBanner() {
    if (IAdMediator* mediator = Mediator()) {
        mediator->HideBanner();
    }
}

bool AdvertisingManager::IsInterstitialAvailable() const {
    // The comparison is strict: with a next time of 130, a reading of exactly 130 is still
    // refused.
    return !_isInterstitialShowing && !_isRewardedShowing && _nextAvailableInterstitialTime < Now();
}

bool AdvertisingManager::IsRewardedInterstitialAvailable() const {
    IAdMediator* mediator = Mediator();
    return mediator != nullptr && mediator->IsInterstitialReady();
}

void AdvertisingManager::OnCloseInterstitialHandler() {
    // Replaces the earlier time instead of adding to it: a close at 40 s with a cooldown of 30
    // gives 70.
    _nextAvailableInterstitialTime = Now() + _afterInterstitialCooldown.RequiredValue();
    // Taken out first, so a callback that asks for the next rewarded interstitial keeps its own.
    if (std::function<void()> callback = std::exchange(_onRewardedInterstitialCallback, nullptr)) {
        callback();
    }
    // Raised before the flag and placement are reset, so listeners receive the placement and an
    // ordinary interstitial is still refused while they run.
    CloseInterstitial().Raise(_interstitialPlacement);
    _isInterstitialShowing = false;
    _interstitialPlacement.clear();
}

void AdvertisingManager::OnClosedRewardedHandler() {
    // The placement must still be set here. No cooldown starts in this handler; that belongs to
    // the completion in ShowRewarded, which knows whether the reward was earned.
    CloseRewarded().Raise(_rewardedPlacement);
    _isRewardedShowing = false;
    _rewardedPlacement.clear();
}

void AdvertisingManager::OnImpressionDataRecievedHandler(const ImpressionData& data) {
    // The rewarded placement takes precedence while it is set: with "revive" and
    // "Interstitial_restart" both recorded, the impression goes to "revive". With neither, the
    // placement is empty.
    const std::string& placement = !_rewardedPlacement.empty() ? _rewardedPlacement : _interstitialPlacement;
    ImpressionDataReceived().Raise(placement, data);
}

// Cooldown ends are both computed and tested with this one clock, so the values are directly
// comparable.
double AdvertisingManager::Now() const {
    return _scheduler.GetClock().RealtimeSinceStartup();
}

}  // namespace Advertising
