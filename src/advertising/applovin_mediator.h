#pragma once

#include <functional>
#include <string>

#include "advertising/ad_mediator_base.h"
#include "platform/scene/component.h"

namespace Advertising {

// A mediator for a network the game does not integrate: it accepts every call, does nothing, never has
// an ad ready and raises no event. Choosing it means that no ad is shown.
class ApplovinMediator final : public Platform::CopyableComponent<ApplovinMediator>, public AdMediatorBase {
public:
    static constexpr const char* FULL_TYPE_NAME = "Advertising.ApplovinMediator";

    // The authored keys and ad units of the network; kept, never read.
    struct Keys {
        std::string sdkKey;
        std::string interstitialUnitId;
        std::string rewardedUnitId;
        std::string bannerUnitId;
        std::string interstitialIosUnitId;
        std::string rewardedIosUnitId;
        std::string interstitialAndroidUnitId;
        std::string rewardedAndroidUnitId;
    };

    ApplovinMediator() = default;
    ApplovinMediator(const ApplovinMediator& other) = default;

    void SetKeys(Keys keys) { _keys = std::move(keys); }

    // Each of these does nothing.
    void Initialize() override {}
    void ShowInterstitial() override {}
    void ShowRewarded(std::function<void(bool)> /*onComplete*/,
                      std::function<void()> /*onStartShow*/) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void LoadBanner() override {}
    bool IsInterstitialReady() const override { return false; }
    bool IsRewardedReady() const override { return false; }
    bool IsBannerReady() const override { return _isBannerReady; }
    const char* FullTypeName() const override { return FULL_TYPE_NAME; }

private:
    Keys _keys;
    // Nothing ever sets it.
    bool _isBannerReady = false;
};

}  // namespace Advertising
