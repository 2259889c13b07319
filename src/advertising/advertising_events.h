#pragma once

#include <string>

#include "advertising/ad_event.h"
#include "advertising/impression_data.h"
#include "advertising/rewarded_failed_type.h"

namespace Advertising {

// The advertising manager's class-level events: every mediator event re-raised with the placement of
// the request it belongs to (empty when there is none). AdvertisingManager derives from this class,
// so listeners write AdvertisingManager::OnShowInterstitial().Subscribe(...). They exist for the whole
// run, whether or not a manager does.
class AdvertisingEvents {
public:
    using PlacementEvent = AdEvent<std::string>;

    // (placement, impression) for every impression the network reports.
    static const AdEvent<std::string, ImpressionData>& OnImpressionDataReceived() {
        return ImpressionDataReceived();
    }
    // (placement, reason) when a rewarded ad was requested but could not be shown.
    static const AdEvent<std::string, RewardedFailedType>& OnRewardedShowFailed() {
        return RewardedShowFailed();
    }
    // (placement, reason) when an interstitial was requested but could not be shown.
    static const AdEvent<std::string, RewardedFailedType>& OnInterstitialFailed() {
        return InterstitialFailed();
    }
    // (placement) an interstitial request reached the network.
    static const PlacementEvent& OnTryShowInterstitial() { return TryShowInterstitial(); }
    // (placement) an interstitial is on screen.
    static const PlacementEvent& OnShowInterstitial() { return ShowInterstitialEvent(); }
    // (placement) the interstitial closed.
    static const PlacementEvent& OnCloseInterstitial() { return CloseInterstitial(); }
    // (placement) a rewarded request reached the network.
    static const PlacementEvent& OnTryShowRewarded() { return TryShowRewarded(); }
    // (placement) a rewarded ad is on screen.
    static const PlacementEvent& OnStartShowRewarded() { return StartShowRewarded(); }
    // (placement) the rewarded ad closed, with or without its reward.
    static const PlacementEvent& OnCloseRewarded() { return CloseRewarded(); }
    // (seconds) an interstitial became ready this long after its load was requested.
    static const AdEvent<float>& OnInterstitialPrepared() { return InterstitialPrepared(); }
    // (seconds) a rewarded ad became available this long after the wait for it began.
    static const AdEvent<float>& OnRewardedPrepared() { return RewardedPrepared(); }

protected:
    AdvertisingEvents() = default;
    ~AdvertisingEvents() = default;

    // The raising side, for the manager.
    static AdEvent<std::string, ImpressionData>& ImpressionDataReceived() {
        static AdEvent<std::string, ImpressionData> event;
        return event;
    }
    static AdEvent<std::string, RewardedFailedType>& RewardedShowFailed() {
        static AdEvent<std::string, RewardedFailedType> event;
        return event;
    }
    static AdEvent<std::string, RewardedFailedType>& InterstitialFailed() {
        static AdEvent<std::string, RewardedFailedType> event;
        return event;
    }
    static PlacementEvent& TryShowInterstitial() {
        static PlacementEvent event;
        return event;
    }
    static PlacementEvent& ShowInterstitialEvent() {
        static PlacementEvent event;
        return event;
    }
    static PlacementEvent& CloseInterstitial() {
        static PlacementEvent event;
        return event;
    }
    static PlacementEvent& TryShowRewarded() {
        static PlacementEvent event;
        return event;
    }
    static PlacementEvent& StartShowRewarded() {
        static PlacementEvent event;
        return event;
    }
    static PlacementEvent& CloseRewarded() {
        static PlacementEvent event;
        return event;
    }
    static AdEvent<float>& InterstitialPrepared() {
        static AdEvent<float> event;
        return event;
    }
    static AdEvent<float>& RewardedPrepared() {
        static AdEvent<float> event;
        return event;
    }
};

}  // namespace Advertising
