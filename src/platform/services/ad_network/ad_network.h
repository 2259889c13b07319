#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/reactive/observable.h"
#include "platform/reactive/unit.h"

namespace Platform {

// What the network reports about one served ad.
struct AdImpressionRecord {
    std::string adUnit;
    std::string adNetwork;
    // Absent when the network did not price the impression.
    std::optional<double> revenue;

    bool operator==(const AdImpressionRecord&) const = default;
};

// Banner sizes the network offers; Smart fits the screen width.
enum class BannerSize { Smart };
enum class BannerPosition { Top, Bottom };

// An ad network as the game sees it: initialisation with an app key, interstitial loading and showing,
// rewarded video showing (the network keeps a rewarded video loaded by itself), banner loading and
// display, and the network's callbacks as streams. Every callback arrives on the game thread, never
// from inside the call that caused it.
class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    // Starts the network with the application's key; loads requested before do not succeed.
    virtual void Init(std::string_view appKey) = 0;

    // Asks for an interstitial: InterstitialReady or InterstitialLoadFailed follows.
    virtual void LoadInterstitial() = 0;
    // Whether an interstitial can be shown now.
    virtual bool IsInterstitialReady() const = 0;
    // Shows the loaded interstitial: InterstitialShowSucceeded then, once the player closes it,
    // InterstitialClosed; or InterstitialShowFailed.
    virtual void ShowInterstitial() = 0;

    // Whether a rewarded video can be shown now.
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows the available rewarded video: RewardedVideoOpened, RewardedVideoRewarded when the player has
    // watched long enough (at most once), and RewardedVideoClosed.
    virtual void ShowRewardedVideo() = 0;

    // Asks for a banner: BannerLoaded or BannerLoadFailed follows.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    // Puts the loaded banner on screen; nothing happens without one.
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    // --- Callbacks (the failure streams carry a reason for the log) --------------------------------

    virtual const IObservable<Unit>& InterstitialShowSucceeded() const = 0;
    virtual const IObservable<std::string>& InterstitialShowFailed() const = 0;
    virtual const IObservable<Unit>& InterstitialReady() const = 0;
    virtual const IObservable<Unit>& InterstitialClosed() const = 0;
    virtual const IObservable<std::string>& InterstitialLoadFailed() const = 0;
    virtual const IObservable<Unit>& RewardedVideoRewarded() const = 0;
    virtual const IObservable<Unit>& RewardedVideoOpened() const = 0;
    // The new availability, whenever it changes.
    virtual const IObservable<bool>& RewardedVideoAvailabilityChanged() const = 0;
    virtual const IObservable<Unit>& RewardedVideoClosed() const = 0;
    // The record may be absent when the network could not describe the impression.
    virtual const IObservable<std::optional<AdImpressionRecord>>& ImpressionSucceeded() const = 0;
    virtual const IObservable<Unit>& BannerLoaded() const = 0;
    virtual const IObservable<std::string>& BannerLoadFailed() const = 0;
};

}  // namespace Platform
