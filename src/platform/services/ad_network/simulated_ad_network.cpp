/*
 * Imitates an ad network with timers and random draws. A load waits a random latency, then
 * LoadFailure decides its outcome and the listeners hear of it from the timer. A full-screen ad is
 * a session that BeginSession opens, TickSession counts down in the update phase and PressClose
 * ends; the presenter only mirrors it and may be absent. Results of direct calls are queued by
 * Post and delivered in a later input phase, so listeners do not run inside the call that caused
 * them.
 */
#include "platform/services/ad_network/simulated_ad_network.h"

#include <algorithm>
#include <random>
#include <utility>

#include "platform/core/log.h"

namespace Platform {

namespace {

std::uint32_t SeedFor(const SimulatedAdNetworkSettings& settings) {
    if (settings.seed) {
        return *settings.seed;
    }
    // Without a fixed seed each run draws its own sequence.
    std::random_device device;
    return device();
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkSettings settings, FrameLoop& frameLoop,
                                       const INetworkReachability& reachability)
    : _settings(std::move(settings)),
      _frameLoop(frameLoop),
      _reachability(reachability),
      _random(SeedFor(_settings)) {
    _settings.Validate("SimulatedAdNetwork");
    _postedHook = _frameLoop.Add(FramePhase::Input, [this](float) { DeliverPosted(); });
    _sessionHook = _frameLoop.Add(FramePhase::Update, [this](float) { TickSession(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // The overlay's close button holds a callback into this network.
    if (IAdPresenter* presenter = Presenter()) {
        presenter->HideFullScreen();
        presenter->HideBanner();
    }
}

void SimulatedAdNetwork::SetPresenter(ObjectRef<IAdPresenter> presenter) {
    if (IAdPresenter* old = Presenter()) {
        old->HideFullScreen();
        old->HideBanner();
    }
    _presenter = std::move(presenter);
    IAdPresenter* current = Presenter();
    if (current == nullptr) {
        return;
    }
    // A presenter that arrives in the middle of an ad is brought up to date: the ad is shown with
    // the time that remains, not from its start. The update has to follow the show, which may
    // begin with the close button locked.
    if (_session) {
        const bool rewarded = _session->kind == FullScreenAdKind::Rewarded;
        current->ShowFullScreen({_session->kind, _settings.networkName,
                                 rewarded ? _settings.rewarded.name : _settings.interstitial.name},
                                [this] { PressClose(); });
        current->UpdateFullScreen(static_cast<float>(FullScreenSecondsLeft()), CanClose());
    }
    if (_bannerShown) {
        current->ShowBanner(_settings.networkName, _settings.banner.name, _bannerPosition);
    }
}

void SimulatedAdNetwork::Init(std::string_view appKey) {
    if (_initialized) {
        return;
    }
    if (appKey.empty()) {
        Log::Error("SimulatedAdNetwork: Init without an app key; no ad will load");
        // _initialized stays false here, so a later Init with a key still works.
        return;
    }
    _initialized = true;
    Log::Info("SimulatedAdNetwork: initialised (" + _settings.networkName + ")");
    // Callers have no way to request a rewarded video, so the first load starts here.
    StartRewardedLoad();
}

void SimulatedAdNetwork::LoadInterstitial() {
    if (_interstitialLoading) {
        return;  // the load under way answers this request too
    }
    if (_interstitialReady) {
        // The loaded ad is kept and announced again; no new load starts.
        Post([this] { _interstitialReadySubject.OnNext(Unit{}); });
        return;
    }
    _interstitialLoading = true;
    _interstitialTimer = StartLoad([this](std::optional<std::string> failure) {
        // The state is settled before listeners run, so one that asks for another load after a
        // failure, or shows the ad once it is ready, is not turned away.
        _interstitialLoading = false;
        if (failure) {
            _interstitialLoadFailed.OnNext(*failure);
            return;
        }
        _interstitialReady = true;
        _interstitialReadySubject.OnNext(Unit{});
    });
}

void SimulatedAdNetwork::ShowInterstitial() {
    std::string failure;
    if (_session) {
        failure = "another ad is on screen";
    } else if (!_interstitialReady) {
        failure = "no interstitial is loaded";
    }
    if (!failure.empty()) {
        Post([this, failure] { _interstitialShowFailed.OnNext(failure); });
        return;
    }
    // A loaded interstitial is good for one showing; the next needs a new load.
    _interstitialReady = false;
    // The length is the wait before closing is allowed; the ad does not end by itself when it runs
    // out.
    BeginSession(FullScreenAdKind::Interstitial, _settings.interstitialClosableAfterSeconds,
                 _settings.interstitial.name);
    AdImpressionRecord impression = Impression(_settings.interstitial);
    Post([this, impression] {
        _interstitialShowSucceeded.OnNext(Unit{});
        _impressionSucceeded.OnNext(impression);
    });
}

void SimulatedAdNetwork::ShowRewardedVideo() {
    if (_session || !_rewardedAvailable) {
        // A refused rewarded video is only logged, unlike an interstitial, which reports a failure
        // to its listeners.
        Log::Warning(std::string("SimulatedAdNetwork: ShowRewardedVideo ignored: ") +
                     (_session ? "another ad is on screen" : "no rewarded video is available"));
        return;
    }
    // Cleared at once so a second show is refused, although listeners hear of the change only with
    // the posted callback.
    _rewardedAvailable = false;
    BeginSession(FullScreenAdKind::Rewarded, _settings.rewardedRewardAfterSeconds, _settings.rewarded.name);
    AdImpressionRecord impression = Impression(_settings.rewarded);
    Post([this, impression] {
        _rewardedAvailabilityChanged.OnNext(false);
        _rewardedVideoOpened.OnNext(Unit{});
        _impressionSucceeded.OnNext(impression);
    });
}

void SimulatedAdNetwork::LoadBanner(BannerSize /*size*/, BannerPosition position) {
    // Recorded even when a load is already under way. A banner on screen stays where it is; the
    // new edge counts the next time it is shown.
    _bannerPosition = position;
    if (_bannerLoading) {
        return;
    }
    _bannerLoading = true;
    _bannerTimer = StartLoad([this](std::optional<std::string> failure) {
        _bannerLoading = false;
        if (failure) {
            // A banner already loaded stays; only the refresh failed.
            _bannerLoadFailed.OnNext(*failure);
            return;
        }
        _bannerLoaded = true;
        _bannerLoadedSubject.OnNext(Unit{});
    });
}

void SimulatedAdNetwork::DisplayBanner() {
    if (!_bannerLoaded || _bannerShown) {
        return;
    }
    // Set whether or not there is a presenter, so one attached later can show the banner.
    // HideBanner leaves the banner loaded, so it can be displayed again without a load, and each
    // new display counts as another impression.
    _bannerShown = true;
    if (IAdPresenter* presenter = Presenter()) {
        presenter->ShowBanner(_settings.networkName, _settings.banner.name, _bannerPosition);
    }
    AdImpressionRecord impression = Impression(_settings.banner);
    Post([this, impression] { _impressionSucceeded.OnNext(impression); });
}

void SimulatedAdNetwork::HideBanner() {
    if (!_bannerShown) {
        return;
    }
    _bannerShown = false;
    if (IAdPresenter* presenter = Presenter()) {
        presenter->HideBanner();
    }
}

std::optional<FullScreenAdKind> SimulatedAdNetwork::FullScreenAd() const {
    if (!_session) {
        return std::nullopt;
    }
    return _session->kind;
}

double SimulatedAdNetwork::FullScreenSecondsLeft() const {
    if (!_session) {
        return 0.0;
    }
    // A session of length 5 begun at 100 has 2 seconds left at 103, and 0 rather than -1 at 106.
    return std::max(0.0, _session->length - (Now() - _session->startRealtime));
}

bool SimulatedAdNetwork::CanClose() const {
    if (!_session) {
        return false;
    }
    // A rewarded ad can be closed at any moment, at the price of the reward if the countdown is
    // still running; an interstitial has to run out first.
    return _session->kind == FullScreenAdKind::Rewarded || FullScreenSecondsLeft() <= 0.0;
}

bool SimulatedAdNetwork::PressClose() {
    if (!CanClose()) {
        return false;
    }
    // Kind and reward must be read before EndSession, which clears the session.
    const FullScreenAdKind kind = _session->kind;
    // The countdown may have run out since the last frame's check (input comes before updates).
    const bool grantNow =
        kind == FullScreenAdKind::Rewarded && !_session->rewardGranted && FullScreenSecondsLeft() <= 0.0;
    EndSession();
    if (kind == FullScreenAdKind::Interstitial) {
        Post([this] { _interstitialClosed.OnNext(Unit{}); });
        return true;
    }
    if (grantNow) {
        // Posted ahead of the close, so listeners learn of the reward before they hear that the ad
        // is over.
        Post([this] { _rewardedVideoRewarded.OnNext(Unit{}); });
    }
    Post([this] { _rewardedVideoClosed.OnNext(Unit{}); });
    StartRewardedLoad();
    return true;
}

void SimulatedAdNetwork::Post(std::function<void()> callback) {
    _posted.push_back(std::move(callback));
}

void SimulatedAdNetwork::DeliverPosted() {
    // Callbacks may post more (a listener reloading at once); those wait for the next frame.
    _delivering.swap(_posted);
    // New posts go to the other list, so this one does not change while it is being walked.
    for (auto& callback : _delivering) {
        callback();
    }
    _delivering.clear();
}

TimerHandle SimulatedAdNetwork::StartLoad(std::function<void(std::optional<std::string>)> onDone) {
    const double span = _settings.loadLatencyMaxSeconds - _settings.loadLatencyMinSeconds;
    // The draw is scaled onto the latency range: with limits 1 and 3, a draw of 0.25 gives 1.5
    // seconds.
    const double latency = _settings.loadLatencyMinSeconds + span * _random.NextDouble();
    return _frameLoop.GetScheduler().After(
        latency, [this, onDone = std::move(onDone)] { onDone(LoadFailure()); },
        Scheduler::TimeKind::Realtime);
}

std::optional<std::string> SimulatedAdNetwork::LoadFailure() {
    if (!_initialized) {
        return "the network is not initialised";
    }
    if (!_reachability.IsReachable()) {
        return "no network connection";
    }
    // Every completed load draws, so a seed gives the same fills whatever the reachability did.
    if (_random.NextDouble() >= _settings.fillRate) {
        // With a fill rate of 0.8, a draw of 0.8 or more ends here and 0.79 fills.
        return "no fill";
    }
    return std::nullopt;
}

void SimulatedAdNetwork::StartRewardedLoad() {
    // Keeps a single rewarded load going and a single video in stock, however often this is
    // called.
    if (_rewardedLoading || _rewardedAvailable) {
        return;
    }
    _rewardedLoading = true;
    _rewardedTimer = StartLoad([this](std::optional<std::string> failure) {
        // Must be cleared before the retry below, or StartRewardedLoad would return at once and
        // the retries would stop.
        _rewardedLoading = false;
        if (!failure) {
            _rewardedAvailable = true;
            _rewardedAvailabilityChanged.OnNext(true);
            return;
        }
        // Nobody asks for rewarded loads, so the network keeps trying on its own.
        _rewardedTimer = _frameLoop.GetScheduler().After(
            _settings.rewardedReloadDelaySeconds, [this] { StartRewardedLoad(); },
            Scheduler::TimeKind::Realtime);
    });
}

void SimulatedAdNetwork::BeginSession(FullScreenAdKind kind, double length, const std::string& adUnit) {
    // The session has to exist before the presenter is updated, because CanClose reads it; an
    // interstitial of length 0 is closable from the start.
    _session = Session{kind, Now(), length, false};
    if (IAdPresenter* presenter = Presenter()) {
        presenter->ShowFullScreen({kind, _settings.networkName, adUnit}, [this] { PressClose(); });
        presenter->UpdateFullScreen(static_cast<float>(length), CanClose());
    }
}

void SimulatedAdNetwork::TickSession() {
    if (!_session) {
        return;
    }
    const double left = FullScreenSecondsLeft();
    if (IAdPresenter* presenter = Presenter()) {
        presenter->UpdateFullScreen(static_cast<float>(left), CanClose());
    }
    if (_session->kind == FullScreenAdKind::Rewarded && left <= 0.0 && !_session->rewardGranted) {
        // Marked before listeners run, so if one closes the ad from inside the callback,
        // PressClose does not grant the reward again.
        _session->rewardGranted = true;
        _rewardedVideoRewarded.OnNext(Unit{});
    }
}

void SimulatedAdNetwork::EndSession() {
    // Cleared first, so the network already counts the ad as over when the presenter hides it.
    _session.reset();
    if (IAdPresenter* presenter = Presenter()) {
        presenter->HideFullScreen();
    }
}

AdImpressionRecord SimulatedAdNetwork::Impression(const SimulatedAdNetworkSettings::AdUnit& unit) const {
    return AdImpressionRecord{unit.name, _settings.networkName, unit.revenue};
}

double SimulatedAdNetwork::Now() const {
    // Sessions are timed in real time, as the load timers are, not in game time.
    return _frameLoop.GetClock().RealtimeSinceStartup();
}

}  // namespace Platform
