/*
 * Groups three ad-unit ids that are set together at construction and read through getters.
 */
#pragma once

#include <string>

namespace Advertising {

// The ad-unit ids of one platform for the MoPub mediator (authored data).
class MopubSettings {
public:
    MopubSettings() = default;
    // All three parameters are strings, so a swapped order still compiles.
    MopubSettings(std::string interstitialUnitId, std::string rewardedUnitId, std::string bannerUnitId)
        : _interstitialUnitId(std::move(interstitialUnitId)),
          _rewardedUnitId(std::move(rewardedUnitId)),
          _bannerUnitId(std::move(bannerUnitId)) {}

    // The getters return references into this object; assigning new settings over it changes what
    // they show.
    const std::string& InterstitialUnitId() const { return _interstitialUnitId; }
    const std::string& RewardedUnitId() const { return _rewardedUnitId; }
    const std::string& BannerUnitId() const { return _bannerUnitId; }

private:
    std::string _interstitialUnitId;
    std::string _rewardedUnitId;
    std::string _bannerUnitId;
};

}  // namespace Advertising
