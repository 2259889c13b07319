#pragma once

#include <functional>
#include <string_view>

namespace Game::Ui {

// How a rewarded ad the player asked for ended.
enum class RewardedOutcome {
    Earned,
    // Closed before the reward was granted.
    Closed,
    // Could not be shown: no ad was ready.
    NoAd,
    // Could not be shown: the device is offline.
    NoInternet,
};

// Rewarded ads as a feature that offers them sees them.
class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    // Shows a rewarded ad for `placement`; `onDone` runs once with the outcome, unless the object is
    // destroyed first (then never).
    virtual void ShowRewarded(std::string_view placement, std::function<void(RewardedOutcome)> onDone) = 0;
};

}  // namespace Game::Ui
