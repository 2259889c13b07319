/*
 * Drives the advertising manager against a scripted mediator and checks both of its sides: the
 * calls it passes down and the class-level events it passes up. A test starts the manager, makes
 * requests, then plays the network by raising the fake's events in the order a real ad would. The
 * calls land in the world's list and the events in a text log, and both are emptied between steps
 * so that a check sees just what happened since the last one. Cooldowns are measured on the frame
 * loop's clock, which moves only when a test runs it.
 */
#include "advertising/advertising_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advertising/applovin_mediator.h"
#include "advertising/mopub_mediator.h"
#include "advertising_fixture.h"
#include "platform/core/log.h"

namespace Advertising {
namespace {

using Testing::AdvertisingWorld;
using Testing::FakeMediator;
using Lines = std::vector<std::string>;

// Records the manager's class-level events as lines of text.
struct EventLog {
    // The handlers capture this object's address, so a log must not be copied or moved once it is
    // built.
    EventLog() {
        auto placementLine = [this](std::string name) {
            // The name is captured by value because the parameter of the outer lambda is gone by
            // the time an event arrives.
            return [this, name](const std::string& placement) { lines.push_back(name + " " + placement); };
        };
        auto failureLine = [this](std::string name) {
            return [this, name](const std::string& placement, RewardedFailedType type) {
                lines.push_back(name + " " + placement + " " + std::string(ToString(type)));
            };
        };
        // An impression that belongs to no request has an empty placement, which shows up as two
        // spaces in a row in the line.
        hooks.Add(AdvertisingManager::OnImpressionDataReceived().Subscribe(
            [this](const std::string& placement, const ImpressionData& data) {
                lines.push_back("impression " + placement + " " + data.NetworkName);
            }));
        hooks.Add(AdvertisingManager::OnRewardedShowFailed().Subscribe(failureLine("rewardedFailed")));
        hooks.Add(AdvertisingManager::OnInterstitialFailed().Subscribe(failureLine("interstitialFailed")));
        hooks.Add(AdvertisingManager::OnTryShowInterstitial().Subscribe(placementLine("tryInterstitial")));
        hooks.Add(AdvertisingManager::OnShowInterstitial().Subscribe(placementLine("showInterstitial")));
        hooks.Add(AdvertisingManager::OnCloseInterstitial().Subscribe(placementLine("closeInterstitial")));
        hooks.Add(AdvertisingManager::OnTryShowRewarded().Subscribe(placementLine("tryRewarded")));
        hooks.Add(AdvertisingManager::OnStartShowRewarded().Subscribe(placementLine("startRewarded")));
        hooks.Add(AdvertisingManager::OnCloseRewarded().Subscribe(placementLine("closeRewarded")));
        // std::to_string writes six decimals, so a latency of 1.5 is logged as
        // "interstitialPrepared 1.500000".
        hooks.Add(AdvertisingManager::OnInterstitialPrepared().Subscribe(
            [this](float latency) { lines.push_back("interstitialPrepared " + std::to_string(latency)); }));
    }
    Lines Take() { return std::exchange(lines, {}); }

    // Declared before the subscriptions, so the lines are destroyed after them.
    Lines lines;
    Platform::CompositeDisposable hooks;
};

// The manager is not started here. Each test does that itself, which leaves room to attach further
// mediators or choose remote settings first.
class AdvertisingManagerTest : public ::testing::Test {
protected:
    // Shows and closes one interstitial for `placement`.
    void ShowAndClose(const std::string& placement) {
        // The order matters: the request sets the placement, Shown marks an ad as on screen, and
        // Closed ends it and starts the cooldown.
        world.manager->ShowInterstitial(placement);
        fake->Shown().Raise();
        fake->Closed().Raise();
    }

    AdvertisingWorld world;
    // Attached while the fixture is being built, so this fake comes first in attachment order. It
    // needs the world declared above it.
    FakeMediator* fake = &world.AddFake();
    EventLog events;
};

// The object carries, in order, a fake, a MoPub, two AppLovin mediators and another fake. The
// search walks past the first two and settles on the third. Removal goes by type, not by instance,
// which is why the second AppLovin mediator survives although it is not the one in use.
TEST_F(AdvertisingManagerTest, KeepsTheFirstMediatorNamedByTheRemoteTypeAndDestroysTheOthers) {
    world.object.AddComponent<MopubMediator>();
    Platform::CaptureLogSink log;
    auto& applovin = world.object.AddComponent<ApplovinMediator>();
    auto& secondApplovin = world.object.AddComponent<ApplovinMediator>();  // the chosen type stays
    world.object.AddComponent<FakeMediator>(world.calls);
    AdvertisingManager& manager = world.StartManager(R"({"mediator_type": "Advertising.ApplovinMediator"})");

    EXPECT_EQ(manager.Mediator(), &applovin);
    // Names are logged up to the match, in attachment order.
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[0].message, FakeMediator::FULL_TYPE_NAME);
    EXPECT_EQ(log.Entries()[1].message, MopubMediator::FULL_TYPE_NAME);
    EXPECT_EQ(log.Entries()[2].message, ApplovinMediator::FULL_TYPE_NAME);
    // The removed components are looked for only after the frame has ended, when their destruction
    // has taken effect.
    world.scenes.EndOfFrame();
    EXPECT_EQ(world.object.GetComponents<IAdMediator>(),
              (std::vector<IAdMediator*>{&applovin, &secondApplovin}));
    EXPECT_TRUE(world.calls.empty());  // the fake was never initialised
}

// With no match the manager keeps a null mediator, and requests must cope with that. The fake
// stays on the object but is not connected: raising its event reaches no listener.
TEST_F(AdvertisingManagerTest, WithoutAMatchingMediatorEveryRequestIsIgnored) {
    AdvertisingManager& manager = world.StartManager(R"({"mediator_type": "Advertising.NoSuchMediator"})");
    world.scenes.EndOfFrame();

    EXPECT_EQ(manager.Mediator(), nullptr);
    manager.ShowInterstitial("a");
    manager.ShowRewarded(
        "b", [](bool) { FAIL() << "completion without a mediator"; }, nullptr);
    manager.ShowBanner();
    fake->Shown().Raise();
    EXPECT_TRUE(world.calls.empty());  // not even initialised
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(world.object.GetComponents<IAdMediator>().size(), 1u);  // nothing destroyed
    EXPECT_FALSE(manager.IsRewardedInterstitialAvailable());
}

// What closes the gate is the Shown event, not the request. Two requests in a row therefore both
// reach the mediator, and the later one overwrites the placement, so the events that follow all
// say "second".
TEST_F(AdvertisingManagerTest, RequestsBeforeTheShowEventAllPassTheGate) {
    world.StartManager();  // real time still reads 0: the first request is not held back
    world.TakeCalls();
    world.manager->ShowInterstitial("first");
    world.manager->ShowInterstitial("second");
    EXPECT_EQ(world.TakeCalls(), (Lines{"HideBanner", "ShowInterstitial", "HideBanner", "ShowInterstitial"}));
    fake->TryShowInterstitial().Raise();
    fake->Shown().Raise();
    EXPECT_EQ(events.Take(), (Lines{"tryInterstitial second", "showInterstitial second"}));
    world.manager->ShowInterstitial("third");  // now one is on screen
    EXPECT_TRUE(world.TakeCalls().empty());
}

// The ad closes at 1.0 s and the default cooldown is 30 s, so the next one is allowed at 31.0 s.
// The request at 30.5 s is refused, and the one at 31.5 s passes.
TEST_F(AdvertisingManagerTest,
       CooldownAfterAnInterstitialRunsOnRealTimeAndRefusedRequestsKeepTheirPlacement) {
    world.StartManager();
    world.Run(1.0);
    ShowAndClose("level_end");
    EXPECT_DOUBLE_EQ(world.manager->NextAvailableInterstitialTime(), 31.0);
    EXPECT_EQ(events.Take(), (Lines{"showInterstitial level_end", "closeInterstitial level_end"}));
    world.TakeCalls();

    world.Run(29.5);
    // The placement is stored before the gate is checked, so even this refused request changes
    // what later events report.
    world.manager->ShowInterstitial("too_soon");
    EXPECT_TRUE(world.TakeCalls().empty());
    EXPECT_TRUE(events.lines.empty());  // a refused request raises nothing
    EXPECT_FALSE(world.manager->IsInterstitialAvailable());
    // ... but its placement is what a later network event carries.
    fake->InterstitialFailed().Raise(RewardedFailedType::NoInternet);
    EXPECT_EQ(events.Take(), (Lines{"interstitialFailed too_soon NoInternet"}));

    world.Run(1.0);  // 31.5 s: past the cooldown
    EXPECT_TRUE(world.manager->IsInterstitialAvailable());
    world.manager->ShowInterstitial("later");
    EXPECT_EQ(world.TakeCalls(), (Lines{"HideBanner", "ShowInterstitial"}));
}

// The unearned round must come first, because the earned one starts a cooldown that would hide
// whether the interstitial is available. Closing at 2.0 s with the default of 20 s gives 22.0 s.
TEST_F(AdvertisingManagerTest, RewardedAdBlocksInterstitialsAndOnlyAnEarnedRewardStartsTheCooldown) {
    world.StartManager();
    world.Run(2.0);
    std::vector<bool> results;
    int started = 0;
    for (bool earned : {false, true}) {
        world.manager->ShowRewarded(
            "revive", [&](bool result) { results.push_back(result); }, [&] { ++started; });
        // The fake keeps the start callback and the started event apart, so the test has to fire
        // both, as a network would when the video opens.
        fake->startShow();
        fake->RewardedStarted().Raise();
        world.TakeCalls();
        // Refused while the rewarded ad is on screen. The close event still says "revive", so the
        // rewarded placement is kept separately from the interstitial one.
        world.manager->ShowInterstitial("during_rewarded");
        EXPECT_TRUE(world.TakeCalls().empty());
        fake->rewardedCompletion(earned);
        fake->RewardedClosed().Raise();
        if (earned) {
            EXPECT_DOUBLE_EQ(world.manager->NextAvailableInterstitialTime(), 22.0);
        } else {
            EXPECT_TRUE(world.manager->IsInterstitialAvailable());
        }
    }
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(events.Take(), (Lines{"startRewarded revive", "closeRewarded revive", "startRewarded revive",
                                    "closeRewarded revive"}));
}

// Impressions here follow the requests made so far: an empty placement before the first one, then
// "inter", then "reward". The prepared event has no placement and carries just its latency.
TEST_F(AdvertisingManagerTest, EventsCarryThePlacementOfTheirRequest) {
    world.StartManager();
    fake->Impression().Raise(ImpressionData{0.1, "Net", "banner"});  // no request at all
    world.manager->ShowInterstitial("inter");
    fake->Impression().Raise(ImpressionData{0.1, "Net", "interstitial"});
    // Null callbacks are accepted by the manager.
    world.manager->ShowRewarded("reward", nullptr, nullptr);
    fake->TryShowRewarded().Raise();
    fake->RewardedFailed().Raise(RewardedFailedType::NoVideoAvailable);
    fake->Impression().Raise(ImpressionData{0.1, "Net", "rewarded"});
    fake->InterstitialPrepared().Raise(1.5f);
    EXPECT_EQ(events.Take(), (Lines{"impression  Net", "impression inter Net", "tryRewarded reward",
                                    "rewardedFailed reward NoVideoAvailable", "impression reward Net",
                                    "interstitialPrepared 1.500000"}));
}

// A rewarded interstitial depends on the mediator being ready, not on the cooldown. The first
// request finds nothing ready and is dropped for good: its callback does not run when the "normal"
// ad closes later.
TEST_F(AdvertisingManagerTest, RewardedInterstitialIgnoresTheCooldownAndCallsBackOnClose) {
    world.StartManager();
    world.TakeCalls();
    int completed = 0;
    world.manager->ShowRewardedInterstitial("bonus", [&] { ++completed; });  // nothing ready
    EXPECT_TRUE(world.TakeCalls().empty());

    // Time still reads 0 here, so the default cooldown of 30 s is certainly in force when the
    // bonus request is made.
    ShowAndClose("normal");  // starts the cooldown
    fake->interstitialReady = true;
    world.TakeCalls();
    world.manager->ShowRewardedInterstitial("bonus", [&] { ++completed; });
    EXPECT_EQ(world.TakeCalls(), (Lines{"HideBanner", "ShowInterstitial"}));
    fake->Shown().Raise();
    fake->Closed().Raise();
    // The second close finds no callback left, so the count stays at 1.
    fake->Closed().Raise();
    EXPECT_EQ(completed, 1);
}

// The first request finds no banner ready and turns into a load; the second finds one and shows
// it.
TEST_F(AdvertisingManagerTest, BannerNeedsItsSwitchAndStartLevelAndLoadsWhenNotReady) {
    world.StartManager();
    world.TakeCalls();
    world.manager->ShowBanner();
    fake->bannerReady = true;
    world.manager->ShowBanner();
    world.manager->HideBanner();
    EXPECT_EQ(world.TakeCalls(), (Lines{"LoadBanner", "ShowBanner", "HideBanner"}));

    // The manager holds a pointer to this record, so the change takes effect at the next request
    // without a restart.
    world.records.bannerAvailability.Initialize(AdvertisingWorld::Settings(R"({"banner_enabled": false})"),
                                                true);
    world.manager->ShowBanner();
    EXPECT_TRUE(world.TakeCalls().empty());
}

// Disabling is done after Initialize, so this checks that events already connected are cut off.
TEST_F(AdvertisingManagerTest, DisabledManagerStopsForwardingMediatorEvents) {
    world.StartManager();
    world.manager->SetEnabled(false);
    fake->Shown().Raise();
    fake->InterstitialPrepared().Raise(1.0f);
    EXPECT_TRUE(events.lines.empty());
}

// A second Initialize is refused, and a missing record is caught in the constructor, before the
// component can be used. Only the local copy of the record pointers is altered.
TEST_F(AdvertisingManagerTest, MisuseThrowsWithAMessage) {
    world.StartManager();
    EXPECT_THROW(world.manager->Initialize(), std::logic_error);
    auto configs = world.records.Configs();
    configs.mediatorType = nullptr;
    EXPECT_THROW(world.object.AddComponent<AdvertisingManager>(world.loop.GetScheduler(), configs),
                 std::invalid_argument);
}

}  // namespace
}  // namespace Advertising
