#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "advertising/ad_mediator_base.h"
#include "advertising/mopub_settings.h"
#include "platform/scene/component.h"

namespace Advertising {

// A mediator for a network the game does not integrate: it keeps a registry of ad units by id but
// nothing ever loads one, so it never has an ad ready; every operation does nothing and it raises no
// event. Choosing it means that no ad is shown.
class MopubMediator final : public Platform::CopyableComponent<MopubMediator>, public AdMediatorBase {
public:
    static constexpr const char* FULL_TYPE_NAME = "Advertising.MopubMediator";

    enum class AdsUnitStatus : std::int32_t { None = 0, Requesting = 1, Failed = 2, Ready = 3 };

    // One ad unit of the registry. An absent id stands for a unit id that was never set.
    class AdsUnitInfo {
    public:
        explicit AdsUnitInfo(std::optional<std::string> unitId) : _unitId(std::move(unitId)) {}

        const std::optional<std::string>& UnitId() const { return _unitId; }
        AdsUnitStatus Status() const { return _status; }
        float StartLoadTime() const { return _startLoadTime; }

    private:
        std::optional<std::string> _unitId;
        AdsUnitStatus _status = AdsUnitStatus::None;
        float _startLoadTime = 0.0f;
    };

    MopubMediator() = default;
    // A copy keeps the settings and starts with an empty registry.
    MopubMediator(const MopubMediator& other);

    void SetSettings(MopubSettings ios, MopubSettings android);

    // The registry entry of `unitId` (two absent ids are equal); a new entry with status None is
    // appended for an id not seen before. The reference stays valid for the mediator's lifetime.
    AdsUnitInfo& GetAdUnit(const std::optional<std::string>& unitId);
    std::size_t AdUnitCount() const { return _adsUnits.size(); }

    // Each of these does nothing.
    void Initialize() override {}
    void ShowInterstitial() override {}
    void ShowRewarded(std::function<void(bool)> /*onComplete*/,
                      std::function<void()> /*onStartShow*/) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void LoadBanner() override {}
    // Whether the interstitial (rewarded) unit is Ready; asking registers the unit.
    bool IsInterstitialReady() const override;
    bool IsRewardedReady() const override;
    bool IsBannerReady() const override { return false; }
    const char* FullTypeName() const override { return FULL_TYPE_NAME; }

private:
    AdsUnitInfo& FindOrAdd(const std::optional<std::string>& unitId) const;

    MopubSettings _mopubSettingsIos;
    MopubSettings _mopubSettingsAndroid;
    // A deque, so references handed out survive later additions. Readiness queries add entries too.
    mutable std::deque<AdsUnitInfo> _adsUnits;
    // Never assigned: the mediator has no ad units of its own.
    std::optional<std::string> _interstitialUnitId;
    std::optional<std::string> _rewardedUnitId;
    std::optional<std::string> _bannerUnitId;
};

}  // namespace Advertising
