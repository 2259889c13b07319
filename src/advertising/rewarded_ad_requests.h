#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/ui/rewarded_ads.h"
#include "platform/reactive/subscription.h"

namespace Advertising {

// Rewarded ads for the features of one scene, through AdvertisingManager::Instance(): one request at a
// time, whose outcome is the manager's completion (earned or closed) or its failure event for the
// request's placement. An answer that arrives after the object is gone, or after a newer request, is
// dropped.
class RewardedAdRequests final : public Game::Ui::IRewardedAds {
public:
    RewardedAdRequests();
    RewardedAdRequests(const RewardedAdRequests&) = delete;
    RewardedAdRequests& operator=(const RewardedAdRequests&) = delete;
    ~RewardedAdRequests() override = default;

    // Without a manager or a mediator, `onDone` gets NoAd at once.
    void ShowRewarded(std::string_view placement,
                      std::function<void(Game::Ui::RewardedOutcome)> onDone) override;

private:
    struct Request {
        std::string placement;
        std::function<void(Game::Ui::RewardedOutcome)> onDone;
    };

    void Finish(Game::Ui::RewardedOutcome outcome);

    // Shared only with the weak handle the manager's completion holds.
    std::shared_ptr<Request> _request;
    Platform::Subscription _failures;
};

}  // namespace Advertising
