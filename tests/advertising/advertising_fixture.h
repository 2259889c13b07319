/*
 * Sets up a small advertising scene in which a test plays both the ad network and the clock. A
 * world owns the frame loop, the scene and the remote records. Mediators are attached first, then
 * the manager is started, since it picks its mediator among those already on the object. Requests
 * travel from the manager to the fake mediator, which writes their names into the world's shared
 * call list. Answers travel back when the test raises the fake's events or runs the callbacks it
 * kept.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "advertising/ad_mediator_base.h"
#include "advertising/advertising_manager.h"
#include "platform/core/frame_loop.h"
#include "platform/reactive/composite_disposable.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/remote_settings_table.h"
#include "remote_config/remote_config_bool.h"
#include "remote_config/remote_config_int.h"
#include "remote_config/remote_config_string.h"

namespace Advertising::Testing {

// A mediator that writes down what it is asked and raises its events when a test says so.
class FakeMediator final : public Platform::CopyableComponent<FakeMediator>, public AdMediatorBase {
public:
    // Doubles as the default of the mediator_type record below, so a manager started without
    // settings selects the fake.
    static constexpr const char* FULL_TYPE_NAME = "Testing.FakeMediator";

    // The list is held by pointer, so several fakes, and copies of one, write into the same call
    // order.
    explicit FakeMediator(std::vector<std::string>& calls) : _calls(&calls) {}
    FakeMediator(const FakeMediator& other) = default;

    void Initialize() override { _calls->push_back("Initialize"); }
    void ShowInterstitial() override { _calls->push_back("ShowInterstitial"); }
    // Neither callback runs here. The test calls them through the two public members, and a second
    // request replaces the callbacks of the first.
    void ShowRewarded(std::function<void(bool)> onComplete, std::function<void()> onStartShow) override {
        _calls->push_back("ShowRewarded");
        rewardedCompletion = std::move(onComplete);
        startShow = std::move(onStartShow);
    }
    void ShowBanner() override { _calls->push_back("ShowBanner"); }
    void HideBanner() override { _calls->push_back("HideBanner"); }
    void LoadBanner() override { _calls->push_back("LoadBanner"); }
    bool IsInterstitialReady() const override { return interstitialReady; }
    bool IsRewardedReady() const override { return false; }
    bool IsBannerReady() const override { return bannerReady; }
    const char* FullTypeName() const override { return FULL_TYPE_NAME; }

    // These accessors hand out the inherited events by mutable reference, so that a test can raise
    // them from outside the class.
    AdEvent<ImpressionData>& Impression() { return _impressionDataRecieved; }
    AdEvent<RewardedFailedType>& RewardedFailed() { return _rewardedShowFailed; }
    AdEvent<RewardedFailedType>& InterstitialFailed() { return _interstitialFailed; }
    AdEvent<>& TryShowInterstitial() { return _tryShowInterstitial; }
    AdEvent<>& Shown() { return _showInterstitial; }
    AdEvent<>& Closed() { return _closeInterstitial; }
    AdEvent<>& TryShowRewarded() { return _tryShowRewarded; }
    AdEvent<>& RewardedStarted() { return _startShowRewarded; }
    AdEvent<>& RewardedClosed() { return _closedRewarded; }
    AdEvent<float>& InterstitialPrepared() { return _interstitialPrepared; }

    bool interstitialReady = false;
    bool bannerReady = false;
    std::function<void(bool)> rewardedCompletion;
    std::function<void()> startShow;

private:
    // Not owned; the list belongs to whoever created the fake.
    std::vector<std::string>* _calls;
};

// The manager's five remote records, filled with their defaults (or the given settings).
struct ManagerRecords {
    Game::Remote::RemoteConfigInt afterInterstitialCooldown{"after_interstitial_cooldown", 30};
    Game::Remote::RemoteConfigInt afterRewardedCooldown{"after_rewarded_cooldown", 20};
    Game::Remote::RemoteConfigBool bannerAvailability{"banner_enabled", true};
    Game::Remote::RemoteConfigInt bannerStartLevel{"banner_start_level", 2};
    Game::Remote::RemoteConfigString mediatorType{"mediator_type", FakeMediator::FULL_TYPE_NAME};

    // Without an argument an empty table is used, which leaves the records at the defaults given
    // above.
    void Fill(const Platform::IRemoteSettings& settings = Platform::RemoteSettingsTable{}) {
        afterInterstitialCooldown.Initialize(settings, false);
        afterRewardedCooldown.Initialize(settings, false);
        bannerAvailability.Initialize(settings, false);
        bannerStartLevel.Initialize(settings, false);
        mediatorType.Initialize(settings, false);
    }
    // Hands out pointers into this object, so the records must stay in place for as long as a
    // manager uses them.
    AdvertisingManager::RemoteConfigs Configs() const {
        return {&afterInterstitialCooldown, &afterRewardedCooldown, &bannerAvailability, &bannerStartLevel,
                &mediatorType};
    }
};

// A start scene with one "Advertising" object; the frame loop is the test's clock.
struct AdvertisingWorld {
    // The two references are bound in declaration order: the scene manager exists first, then the
    // scene it creates, then the object in that scene.
    AdvertisingWorld() : scene(scenes.CreateScene("Start", 0)), object(scene.CreateObject("Advertising")) {}

    // Fills the records from `remoteSettings` (a JSON object of key to value; absent keys give the
    // defaults), adds the manager after whatever mediators the test attached and initialises it.
    AdvertisingManager& StartManager(std::string_view remoteSettings = "{}") {
        records.Fill(Settings(remoteSettings));
        // The manager joins the object that already carries the mediators, and its records were
        // filled one line earlier.
        manager = &object.AddComponent<AdvertisingManager>(loop.GetScheduler(), records.Configs());
        manager->Initialize();
        return *manager;
    }
    FakeMediator& AddFake() { return object.AddComponent<FakeMediator>(calls); }
    // Advances real time by `seconds` in frames of at most 0.5 s.
    void Run(double seconds) {
        // The small tolerance stops rounding leftovers from adding one more tiny frame. Run(1.2)
        // makes frames of 0.5, 0.5 and about 0.2 s.
        while (seconds > 1e-9) {
            const double step = seconds < 0.5 ? seconds : 0.5;
            loop.Step(static_cast<float>(step));
            seconds -= step;
        }
    }
    static Platform::RemoteSettingsTable Settings(std::string_view json) {
        std::string problem;
        std::optional<Platform::RemoteSettingsTable> table =
            Platform::RemoteSettingsTable::Parse(json, problem);
        // A typing error in a test's JSON stops that test with the parser's message instead of
        // quietly running on defaults.
        if (!table) {
            throw std::invalid_argument("test remote settings: " + problem);
        }
        return *table;
    }
    // Returns the calls since the last take and leaves the list empty, so successive checks don't
    // overlap.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    Platform::FrameLoop loop;
    Platform::SceneManager scenes;
    Platform::Scene& scene;
    Platform::SceneObject& object;
    ManagerRecords records;
    // Null until StartManager has run.
    AdvertisingManager* manager = nullptr;
    std::vector<std::string> calls;
};

}  // namespace Advertising::Testing
