#pragma once

#include <functional>

#include "advertising/ad_event.h"
#include "advertising/impression_data.h"
#include "advertising/rewarded_failed_type.h"

namespace Advertising {

// One ad network behind a common face: the advertising manager talks to the chosen mediator only
// through this interface. A mediator raises its events on the game thread.
class IAdMediator {
public:
    virtual ~IAdMediator() = default;

    // An impression was served (spelled so across the advertising code).
    virtual const AdEvent<ImpressionData>& OnImpressionDataRecieved() const = 0;
    // A rewarded ad was requested while none could be shown.
    virtual const AdEvent<RewardedFailedType>& OnRewardedShowFailed() const = 0;
    // An interstitial was requested while none could be shown.
    virtual const AdEvent<RewardedFailedType>& OnInterstitialFailed() const = 0;
    // An interstitial request reached the mediator.
    virtual const AdEvent<>& OnTryShowInterstitial() const = 0;
    // An interstitial is on screen.
    virtual const AdEvent<>& OnShowInterstitial() const = 0;
    // The interstitial on screen closed.
    virtual const AdEvent<>& OnCloseInterstitial() const = 0;
    // A rewarded request reached the mediator.
    virtual const AdEvent<>& OnTryShowRewarded() const = 0;
    // A rewarded ad is on screen.
    virtual const AdEvent<>& OnStartShowRewarded() const = 0;
    // The rewarded ad on screen closed.
    virtual const AdEvent<>& OnClosedRewarded() const = 0;
    // An interstitial became ready; the argument is its load latency in real-time seconds.
    virtual const AdEvent<float>& OnInterstitialPrepared() const = 0;
    // A rewarded ad became available; the argument is the wait in real-time seconds.
    virtual const AdEvent<float>& OnRewardedPrepared() const = 0;

    // Starts the network and its first loads.
    virtual void Initialize() = 0;
    // Shows an interstitial if one is ready; otherwise reports OnInterstitialFailed.
    virtual void ShowInterstitial() = 0;
    // Shows a rewarded ad. `onComplete(earned)` runs when it closes; `onStartShow` (may be empty) when
    // it starts. With nothing available neither runs and OnRewardedShowFailed is raised.
    virtual void ShowRewarded(std::function<void(bool)> onComplete, std::function<void()> onStartShow) = 0;
    // Puts the loaded banner on screen.
    virtual void ShowBanner() = 0;
    // Takes the banner off screen.
    virtual void HideBanner() = 0;
    // Asks the network for a banner.
    virtual void LoadBanner() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual bool IsBannerReady() const = 0;

    // The namespace-qualified type name the manager matches against its configured mediator
    // ("Advertising.IronSourceMediator").
    virtual const char* FullTypeName() const = 0;
};

}  // namespace Advertising
