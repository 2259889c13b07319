/*
 * Owns the event objects behind the mediator interface and hands them out as const references.
 * Since Subscribe is const and Raise is not, outside code can listen but not raise, while a
 * derived mediator raises through the protected members. The request and readiness methods stay
 * pure virtual, so a concrete mediator has to supply them.
 */
#pragma once

#include "advertising/ad_mediator.h"

namespace Advertising {

// The eleven events every mediator holds, with their raising side for the mediator itself. A copy
// starts with no subscribers.
class AdMediatorBase : public IAdMediator {
public:
    const AdEvent<ImpressionData>& OnImpressionDataRecieved() const override {
        return _impressionDataRecieved;
    }
    const AdEvent<RewardedFailedType>& OnRewardedShowFailed() const override { return _rewardedShowFailed; }
    const AdEvent<RewardedFailedType>& OnInterstitialFailed() const override { return _interstitialFailed; }
    const AdEvent<>& OnTryShowInterstitial() const override { return _tryShowInterstitial; }
    const AdEvent<>& OnShowInterstitial() const override { return _showInterstitial; }
    const AdEvent<>& OnCloseInterstitial() const override { return _closeInterstitial; }
    const AdEvent<>& OnTryShowRewarded() const override { return _tryShowRewarded; }
    const AdEvent<>& OnStartShowRewarded() const override { return _startShowRewarded; }
    const AdEvent<>& OnClosedRewarded() const override { return _closedRewarded; }
    const AdEvent<float>& OnInterstitialPrepared() const override { return _interstitialPrepared; }
    const AdEvent<float>& OnRewardedPrepared() const override { return _rewardedPrepared; }

protected:
    AdMediatorBase() = default;
    // AdEvent cannot be copied, so a defaulted copy constructor would be deleted; this one ignores
    // its source and default-constructs the events, which leaves derived mediators copyable.
    AdMediatorBase(const AdMediatorBase& /*other*/) : IAdMediator() {}
    // Assignment would have to replace events that listeners may already be subscribed to.
    AdMediatorBase& operator=(const AdMediatorBase&) = delete;

    AdEvent<ImpressionData> _impressionDataRecieved;
    AdEvent<RewardedFailedType> _rewardedShowFailed;
    AdEvent<RewardedFailedType> _interstitialFailed;
    AdEvent<> _tryShowInterstitial;
    AdEvent<> _showInterstitial;
    AdEvent<> _closeInterstitial;
    AdEvent<> _tryShowRewarded;
    AdEvent<> _startShowRewarded;
    AdEvent<> _closedRewarded;
    AdEvent<float> _interstitialPrepared;
    AdEvent<float> _rewardedPrepared;
};

}  // namespace Advertising
