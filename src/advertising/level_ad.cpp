/*
 * Funnels four triggers into ShowInterstitial, which drops the request while paused, otherwise
 * passes it to the advertising manager and stores the time. Two clocks are in use: UTC ticks for
 * the background delay, which has to survive a restart, and frame time for the inactivity count.
 * The result events and the pause stream arrive through subscriptions, while inactivity is polled
 * from Tick. `_pausedAt` links the last two: while set it stops the poll, and on resume it gives
 * the length of the hidden stretch.
 */
#include "advertising/level_ad.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>

#include "advertising/ad_placements.h"
#include "advertising/advertising_manager.h"
#include "platform/core/log.h"

namespace Game::Advertisement {

namespace {

using Advertising::ADPlacements;

constexpr LevelAd::Ticks TICKS_PER_SECOND = 10'000'000;
// 1970-01-01 00:00:00 in ticks since 0001-01-01.
constexpr LevelAd::Ticks UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
// 9999-12-31 23:59:59.9999999.
constexpr LevelAd::Ticks MAX_TICKS = 3'155'378'975'999'999'999;
// The largest date, about 3.16e18 ticks, is below 2^62 (about 4.61e18), so the mask cuts no valid
// date.
constexpr std::uint64_t TICKS_MASK = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t UTC_KIND = std::uint64_t{1} << 62;

}  // namespace

LevelAd::LevelAd(Events::Level::LevelMessenger& levelMessenger, const Settings::RemoteValues& remoteValues,
                 Platform::IPreferenceStore& preferences, const Platform::Clock& clock,
                 const Platform::Input& input)
    : _levelMessenger(levelMessenger),
      _remoteValues(remoteValues),
      _preferences(preferences),
      _clock(clock),
      _input(input) {
    _lastInterstitialShowTime = LoadLastInterstitialTime();
    _lastActivityGameTime = _clock.Time();
    _beforeResultSubscription = _levelMessenger.Subscribe(this, &LevelAd::OnBeforeResult);
    _afterResultSubscription = _levelMessenger.Subscribe(this, &LevelAd::OnAfterResult);
    // A policy created while the application is already paused gets no pause event for it, so the
    // pause is entered by hand; otherwise the inactivity count would run until the resume.
    if (_input.IsPaused()) {
        _pausedAt = _lastActivityGameTime;
    }
    _appShowSubscription =
        _input.ApplicationPause().Subscribe([this](bool paused) { OnApplicationPause(paused); });
}

void LevelAd::OnApplicationPause(bool paused) {
    const double now = _clock.Time();
    if (paused) {
        _pausedAt = now;
        return;
    }
    // Shifting the last activity keeps the idle time from before the pause: activity at 100, pause
    // at 150 and resume at 400 give 350, so 50 seconds still count.
    if (_pausedAt) {
        // The hidden stretch is not inactivity, even where the frame time went on during it.
        _lastActivityGameTime += now - *_pausedAt;
        _pausedAt.reset();
    }
    OnAppShow();
}

LevelAd::~LevelAd() {
    Dispose();
}

// The callbacks point at this object, so the destructor comes through here as well to end them
// before the members go.
void LevelAd::Dispose() {
    _beforeResultSubscription.Dispose();
    _afterResultSubscription.Dispose();
    _appShowSubscription.Dispose();
}

void LevelAd::Tick() {
    CheckInactivityInterstitialShow();
}

void LevelAd::OnBeforeResult(const Events::Level::BeforeResultShowEvent& evnt) {
    if (_remoteValues.InterstitialBeforeResult() &&
        evnt.CompletedLevelNum >= _remoteValues.InterstitialStartLevel()) {
        ShowInterstitial(ADPlacements::BEFORE_RESULT);
    }
}

void LevelAd::OnAfterResult(const Events::Level::AfterResultShowEvent& evnt) {
    if (_remoteValues.InterstitialAfterResult() &&
        evnt.CompletedLevelNum >= _remoteValues.InterstitialStartLevel()) {
        ShowInterstitial(ADPlacements::AFTER_RESULT);
    }
}

void LevelAd::OnAppShow() {
    if (_remoteValues.InterstitialAfterBackground() && ItsTimeToShowInterstitialAfterBackground()) {
        ShowInterstitial(ADPlacements::AFTER_BACKGROUND);
    }
}

LevelAd::Ticks LevelAd::LoadLastInterstitialTime() const {
    if (!_preferences.HasKey(LAST_INTERSTITIAL_KEY)) {
        return 0;
    }
    const std::string stored = _preferences.GetString(LAST_INTERSTITIAL_KEY, "");
    std::optional<Ticks> ticks = DecodeUtcTicks(stored);
    if (!ticks) {
        // Treated as "never", the same as a fresh installation; the next request overwrites it.
        Platform::Log::Warning("LevelAd: the stored \"" + std::string(LAST_INTERSTITIAL_KEY) + "\" value \"" +
                               stored + "\" is not a date; taking it as no earlier interstitial");
        return 0;
    }
    return *ticks;
}

LevelAd::Ticks LevelAd::SaveLastInterstitialTime() {
    const Ticks now = UtcNowTicks();
    _preferences.SetString(LAST_INTERSTITIAL_KEY, EncodeUtcTicks(now));
    return now;
}

// A last time of 0, meaning never, makes the difference some two thousand years, so a first return
// from the background is not held up by an ordinary delay.
bool LevelAd::ItsTimeToShowInterstitialAfterBackground() const {
    const double seconds = static_cast<double>(UtcNowTicks() - _lastInterstitialShowTime) /
                           static_cast<double>(TICKS_PER_SECOND);
    return seconds >= _remoteValues.InterstitialAfterBackgroundDelay();
}

void LevelAd::ShowInterstitial(std::string_view placement) {
    if (_input.IsPaused()) {
        return;  // nobody would see it
    }
    Platform::Log::Info("My ShowInterstitial(" + std::string(placement) + ")");
    if (Advertising::AdvertisingManager* manager = Advertising::AdvertisingManager::Instance()) {
        manager->ShowInterstitial(placement);
    } else {
        Platform::Log::Warning(
            "LevelAd: no advertising manager in the start scene; the request goes nowhere");
    }
    // Stored for each request that gets past the pause check, even when the manager is absent or
    // refuses, so the background delay counts from requests and not from ads shown. The result and
    // inactivity requests restart it too.
    _lastInterstitialShowTime = SaveLastInterstitialTime();
}

void LevelAd::CheckInactivityInterstitialShow() {
    if (_pausedAt) {
        return;
    }
    const double now = _clock.Time();
    if (IsTouched()) {
        _lastActivityGameTime = now;
        return;
    }
    // A touch has to be absent for the whole delay; the check passes at exactly the delay, for
    // example at 180 seconds with the minimum.
    if (now - _lastActivityGameTime < InactivityDelay()) {
        return;
    }
    if (_remoteValues.InterstitialInactivity()) {
        ShowInterstitial(ADPlacements::INACTIVITY);
    }
    // The count restarts even with the remote switch off. Without this the condition would hold on
    // each following frame and ask again every time.
    _lastActivityGameTime = _clock.Time();
}

// A remote value of 60 gives 180, one of 300 stays 300; zero and negative values also end at the
// minimum.
int LevelAd::InactivityDelay() const {
    return std::max(_remoteValues.InterstitialInactivityDelay(), MIN_INACTIVITY_DELAY);
}

bool LevelAd::IsTouched() const {
    // Desktop builds have no touch screen: there a held mouse button is the player's finger.
    return _input.TouchCount() > 0 || (!_input.TouchSupported() && _input.AnyPointerHeld());
}

// The clock counts from 1970 and the stored form from year 1, so the epoch offset is added after
// conversion to ticks.
LevelAd::Ticks LevelAd::UtcNowTicks() const {
    using TickDuration = std::chrono::duration<Ticks, std::ratio<1, TICKS_PER_SECOND>>;
    const auto sinceEpoch = std::chrono::duration_cast<TickDuration>(_clock.UtcNow().time_since_epoch());
    return UNIX_EPOCH_TICKS + sinceEpoch.count();
}

// Zero ticks become "4611686018427387904", which is the kind bit alone. Bit 63 stays clear, so the
// text written is never negative.
std::string LevelAd::EncodeUtcTicks(Ticks ticks) {
    const auto encoded =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(ticks) & TICKS_MASK) | UTC_KIND);
    return std::to_string(encoded);
}

std::optional<LevelAd::Ticks> LevelAd::DecodeUtcTicks(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [parsedEnd, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one number: trailing characters, a leading space and a value beyond
    // 64 bits are all rejected.
    if (text.empty() || error != std::errc() || parsedEnd != end) {
        return std::nullopt;
    }
    // The kind bits are dropped unread, so a negative number, which has bit 63 set, is accepted if
    // its ticks are in range.
    const auto ticks = static_cast<Ticks>(static_cast<std::uint64_t>(value) & TICKS_MASK);
    if (ticks > MAX_TICKS) {
        return std::nullopt;
    }
    return ticks;
}

}  // namespace Game::Advertisement
