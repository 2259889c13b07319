#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/events/level_events.h"
#include "game/events/level_messenger.h"
#include "platform/core/clock.h"
#include "platform/injection/lifecycle.h"
#include "platform/input/input.h"
#include "platform/reactive/disposable.h"
#include "platform/reactive/subscription.h"
#include "platform/storage/preference_store.h"
#include "remote_config/remote_values.h"
#include "toolkit/event_system/event_subscription.h"

namespace Game::Advertisement {

// When, during play, an interstitial is asked for: just before a completed level's result, after the
// player dismissed it, on the return from the background, and after a stretch without touches. Each
// moment has a remote switch and threshold; the advertising manager may still refuse the request.
// One per level, in the scene scope: created with it, ticked every frame, disposed with it.
//
// The time of the last request is kept under LAST_INTERSTITIAL_KEY as the decimal text of a 64-bit
// UTC date (ticks of 100 ns since 0001-01-01 in bits 0-61, kind 1 in bits 62-63), so the background
// delay holds across runs. On a device without touch input a held mouse button counts as a touch.
// Nothing is requested for a game the player cannot see: while the application is paused no request
// is made and the time without touches does not count.
class LevelAd final : public Platform::ITickable, public Platform::IDisposable {
public:
    static constexpr std::string_view LAST_INTERSTITIAL_KEY = "lastInterstitialShow";
    // The shortest stretch without touches that counts as inactivity, whatever the remote value:
    // shorter ones are ordinary thinking time in a puzzle.
    static constexpr int MIN_INACTIVITY_DELAY = 180;

    // The time of a stored request: ticks since 0001-01-01 00:00:00 UTC.
    using Ticks = std::int64_t;

    // Subscribes to the result events and to the application-pause stream, and starts the inactivity
    // count at the current frame time. Everything given must outlive the policy.
    LevelAd(Events::Level::LevelMessenger& levelMessenger, const Settings::RemoteValues& remoteValues,
            Platform::IPreferenceStore& preferences, const Platform::Clock& clock,
            const Platform::Input& input);
    LevelAd(const LevelAd&) = delete;
    LevelAd& operator=(const LevelAd&) = delete;
    ~LevelAd() override;

    // Runs the inactivity check; the scene scope calls it once per frame.
    void Tick() override;
    // Ends the subscriptions; later calls do nothing.
    void Dispose() override;

    void OnBeforeResult(const Events::Level::BeforeResultShowEvent& evnt);
    void OnAfterResult(const Events::Level::AfterResultShowEvent& evnt);
    // The application came back from the background.
    void OnAppShow();

    // The last request's time in ticks (0 when there was none, in this or an earlier run).
    Ticks LastInterstitialShowTime() const { return _lastInterstitialShowTime; }

    // The stored form of a UTC time, and back; none for text that is not a decimal 64-bit number or
    // holds ticks past 9999-12-31.
    static std::string EncodeUtcTicks(Ticks ticks);
    static std::optional<Ticks> DecodeUtcTicks(std::string_view text);

private:
    Ticks LoadLastInterstitialTime() const;
    Ticks SaveLastInterstitialTime();
    bool ItsTimeToShowInterstitialAfterBackground() const;
    void ShowInterstitial(std::string_view placement);
    void CheckInactivityInterstitialShow();
    bool IsTouched() const;
    void OnApplicationPause(bool paused);
    int InactivityDelay() const;
    Ticks UtcNowTicks() const;

    Events::Level::LevelMessenger& _levelMessenger;
    const Settings::RemoteValues& _remoteValues;
    Platform::IPreferenceStore& _preferences;
    const Platform::Clock& _clock;
    const Platform::Input& _input;
    Ticks _lastInterstitialShowTime = 0;
    double _lastActivityGameTime = 0.0;
    // Frame time at which the application was paused, while it is.
    std::optional<double> _pausedAt;
    Tarnel::EventSystem::EventSubscription _beforeResultSubscription;
    Tarnel::EventSystem::EventSubscription _afterResultSubscription;
    Platform::Subscription _appShowSubscription;
};

}  // namespace Game::Advertisement
