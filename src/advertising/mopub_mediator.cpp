/*
 * Keeps the settings and a registry of ad units that grows on lookup. Both readiness queries and
 * GetAdUnit go through FindOrAdd, so even a const query may add an entry.
 */
#include "advertising/mopub_mediator.h"

#include <utility>

namespace Advertising {

MopubMediator::MopubMediator(const MopubMediator& other)
    : Platform::CopyableComponent<MopubMediator>(other),
      AdMediatorBase(other),
      _mopubSettingsIos(other._mopubSettingsIos),
      _mopubSettingsAndroid(other._mopubSettingsAndroid) {}

void MopubMediator::SetSettings(MopubSettings ios, MopubSettings android) {
    _mopubSettingsIos = std::move(ios);
    _mopubSettingsAndroid = std::move(android);
}

MopubMediator::AdsUnitInfo& MopubMediator::GetAdUnit(const std::optional<std::string>& unitId) {
    return FindOrAdd(unitId);
}

bool MopubMediator::IsInterstitialReady() const {
    return FindOrAdd(_interstitialUnitId).Status() == AdsUnitStatus::Ready;
}

bool MopubMediator::IsRewardedReady() const {
    return FindOrAdd(_rewardedUnitId).Status() == AdsUnitStatus::Ready;
}

// Linear search by id. The interstitial and rewarded ids are both absent, so their queries share
// one entry: asking both on an empty registry leaves a count of 1.
MopubMediator::AdsUnitInfo& MopubMediator::FindOrAdd(const std::optional<std::string>& unitId) const {
    for (AdsUnitInfo& unit : _adsUnits) {
        if (unit.UnitId() == unitId) {
            return unit;
        }
    }
    return _adsUnits.emplace_back(unitId);
}

}  // namespace Advertising
