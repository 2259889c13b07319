/*
 * Turns the manager's two answer paths, a completion callback and a static failure event, into a
 * single outcome per request. `_request` marks the one still open, and both paths end in Finish,
 * which closes it.
 */
#include "advertising/rewarded_ad_requests.h"

#include <utility>

#include "advertising/advertising_manager.h"

namespace Advertising {

using Game::Ui::RewardedOutcome;

RewardedAdRequests::RewardedAdRequests() {
    _failures = AdvertisingManager::OnRewardedShowFailed().Subscribe(
        [this](const std::string& placement, const RewardedFailedType& type) {
            if (_request && _request->placement == placement) {
                Finish(type == RewardedFailedType::NoInternet ? RewardedOutcome::NoInternet
                                                              : RewardedOutcome::NoAd);
            }
        });
}

void RewardedAdRequests::ShowRewarded(std::string_view placement,
                                      std::function<void(RewardedOutcome)> onDone) {
    // Replacing an open request drops it without calling its `onDone`.
    _request = std::make_shared<Request>(Request{std::string(placement), std::move(onDone)});
    AdvertisingManager* manager = AdvertisingManager::Instance();
    if (manager == nullptr || manager->Mediator() == nullptr) {
        Finish(RewardedOutcome::NoAd);
        return;
    }
    std::weak_ptr<Request> asked = _request;
    manager->ShowRewarded(placement,
                          [this, asked](bool earned) {
                              // Expiry is tested first because the object may be gone, and then
                              // `_request` must not be touched.
                              if (!asked.expired() && asked.lock() == _request) {
                                  Finish(earned ? RewardedOutcome::Earned : RewardedOutcome::Closed);
                              }
                          },
                          {});
}

void RewardedAdRequests::Finish(RewardedOutcome outcome) {
    // Emptied before the call, so `onDone` may start another request and a second answer finds
    // nothing to finish.
    std::shared_ptr<Request> request = std::exchange(_request, nullptr);
    if (request && request->onDone) {
        request->onDone(outcome);
    }
}

}  // namespace Advertising
