/*
 * Runs the simulated ad network on a hand-stepped frame loop and checks the order and timing of
 * its callbacks, its impressions and its calls to the presenter. A test calls Make, then usually
 * Init, starts a load, steps past the latency, shows the ad and steps through its countdown.
 * Presenter calls take effect at once, while show and close callbacks wait for the next frame, so
 * most checks on `events` follow a step. TakeEvents separates one phase of a test from the next.
 */
#include "platform/services/ad_network/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/reactive/composite_disposable.h"
#include "platform/scene/object_ref.h"

namespace Platform {
namespace {

// Writes what the network asks it to show.
class RecordingPresenter final : public IAdPresenter, public Trackable {
public:
    void ShowFullScreen(const FullScreenAdContent& content, std::function<void()> onCloseClicked) override {
        shown = content;
        onClose = std::move(onCloseClicked);
        log.push_back("show " + content.adUnit);
    }
    void UpdateFullScreen(float left, bool isClosable) override {
        secondsLeft = left;
        closable = isClosable;
    }
    void HideFullScreen() override {
        // A hide is logged only when an ad was shown, and the unit name is read before the content
        // is dropped. `onClose` stays set: when a test presses close through it, this method runs
        // inside that call, and clearing it would destroy the running function.
        if (shown) {
            log.push_back("hide " + shown->adUnit);
        }
        shown.reset();
    }
    void ShowBanner(const std::string& networkName, const std::string& adUnit, BannerPosition) override {
        log.push_back("banner " + networkName + " " + adUnit);
    }
    void HideBanner() override { log.push_back("banner hidden"); }

    std::optional<FullScreenAdContent> shown;
    std::function<void()> onClose;
    // Negative until the first update, so an ad that was never updated does not look like a
    // finished countdown.
    float secondsLeft = -1.0f;
    bool closable = false;
    std::vector<std::string> log;
};

class SimulatedAdNetworkTest : public ::testing::Test {
protected:
    // Equal latency bounds, full fill and a fixed seed let a load succeed after one second
    // whenever the network is initialised and reachable. Unit names and revenues stay at their
    // defaults, which the impression checks compare against.
    static SimulatedAdNetworkSettings FixedSettings() {
        SimulatedAdNetworkSettings settings;
        settings.loadLatencyMinSeconds = 1.0;
        settings.loadLatencyMaxSeconds = 1.0;
        settings.fillRate = 1.0;
        settings.seed = 1u;
        settings.interstitialClosableAfterSeconds = 5.0;
        settings.rewardedRewardAfterSeconds = 10.0;
        settings.rewardedReloadDelaySeconds = 30.0;
        return settings;
    }

    // Builds the network and records every callback as a line of `events`.
    void Make(SimulatedAdNetworkSettings settings = FixedSettings()) {
        // A second call replaces the network but only adds to `hooks`, so a test that calls Make
        // again clears them first. `events` is left as it was.
        network = std::make_unique<SimulatedAdNetwork>(std::move(settings), loop, reachability);
        network->SetPresenter(ObjectRef<IAdPresenter>(&presenter, &presenter));
        // Both helpers return a callback that holds its own copy of the line, because the
        // parameter is gone by the time the event fires.
        auto record = [this](std::string line) { return [this, line] { events.push_back(line); }; };
        auto recordText = [this](std::string line) {
            return [this, line](const std::string& reason) { events.push_back(line + ": " + reason); };
        };
        hooks.Add(network->InterstitialShowSucceeded().Subscribe(record("interstitial shown")));
        hooks.Add(network->InterstitialShowFailed().Subscribe(recordText("interstitial show failed")));
        hooks.Add(network->InterstitialReady().Subscribe(record("interstitial ready")));
        hooks.Add(network->InterstitialClosed().Subscribe(record("interstitial closed")));
        hooks.Add(network->InterstitialLoadFailed().Subscribe(recordText("interstitial load failed")));
        hooks.Add(network->RewardedVideoRewarded().Subscribe(record("rewarded")));
        hooks.Add(network->RewardedVideoOpened().Subscribe(record("rewarded opened")));
        hooks.Add(network->RewardedVideoAvailabilityChanged().Subscribe(
            [this](bool available) { events.push_back(available ? "available" : "unavailable"); }));
        hooks.Add(network->RewardedVideoClosed().Subscribe(record("rewarded closed")));
        // An empty record makes value() throw instead of being stored as an impression.
        hooks.Add(network->ImpressionSucceeded().Subscribe(
            [this](const std::optional<AdImpressionRecord>& r) { impressions.push_back(r.value()); }));
        hooks.Add(network->BannerLoaded().Subscribe(record("banner loaded")));
        hooks.Add(network->BannerLoadFailed().Subscribe(recordText("banner load failed")));
    }

    // Steps frames of `delta` seconds until `seconds` of real time have passed.
    void Run(double seconds, float delta = 0.1f) {
        // Rounding matters because 0.1f is slightly more than 0.1: 1.0 / 0.1f is just under 10,
        // and cutting it off would give 9 frames.
        const int frames = static_cast<int>(std::lround(seconds / delta));
        for (int i = 0; i < frames; ++i) {
            loop.Step(delta);
        }
    }
    // Empties the list while handing it over, so the next check sees only what happened since.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    FrameLoop loop;
    FixedNetworkReachability reachability{true};
    RecordingPresenter presenter;
    std::unique_ptr<SimulatedAdNetwork> network;
    // Declared after the network, so the subscriptions end before the network is destroyed.
    CompositeDisposable hooks;
    std::vector<std::string> events;
    std::vector<AdImpressionRecord> impressions;
};

using Events = std::vector<std::string>;

TEST_F(SimulatedAdNetworkTest, LoadAnswersOnceItsLatencyOfRealTimeHasPassed) {
    Make();
    network->Init("key");
    TakeEvents();
    network->LoadInterstitial();
    network->LoadInterstitial();  // joins the load under way
    Run(0.9);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(network->IsInterstitialReady());
    // The tenth frame completes the second. No frame passed between Init and the interstitial
    // request, so both loads fall due together, the rewarded one first. The second request adds no
    // second "interstitial ready".
    Run(0.1);
    EXPECT_EQ(TakeEvents(), (Events{"available", "interstitial ready"}));  // the rewarded load began at Init
    EXPECT_TRUE(network->IsInterstitialReady());
}

TEST_F(SimulatedAdNetworkTest, LoadFailsWithoutInitialisationNetworkOrFill) {
    struct Case {
        const char* name;
        bool init;
        bool online;
        double fillRate;
        const char* expected;
    };
    const Case cases[] = {
        {"not initialised", false, true, 1.0, "interstitial load failed: the network is not initialised"},
        {"offline", true, false, 1.0, "interstitial load failed: no network connection"},
        {"no fill", true, true, 0.0, "interstitial load failed: no fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the subscriptions to the previous case's network before Make destroys it.
        hooks.Clear();
        reachability.SetReachable(c.online);
        auto settings = FixedSettings();
        settings.fillRate = c.fillRate;
        Make(settings);
        if (c.init) {
            network->Init("key");
        }
        network->LoadInterstitial();
        Run(1.0);
        std::vector<std::string> got = TakeEvents();
        // Only the last line is compared, because Init starts a rewarded load too, and that one
        // may report before the interstitial.
        EXPECT_EQ(got.back(), c.expected);
        EXPECT_FALSE(network->IsInterstitialReady());
    }
}

TEST_F(SimulatedAdNetworkTest, FillRateAndLatenciesFollowTheSettingsAndTheSeed) {
    auto settings = FixedSettings();
    settings.fillRate = 0.7;
    settings.loadLatencyMinSeconds = 0.5;
    settings.loadLatencyMaxSeconds = 1.5;
    settings.seed = 42u;
    Make(settings);
    network->Init("key");
    // Covers the longest latency, so the rewarded load begun at Init has been answered before the
    // counting starts.
    Run(1.5);
    TakeEvents();
    int ready = 0;
    std::vector<double> latencies;
    for (int i = 0; i < 200; ++i) {
        const double start = loop.GetClock().RealtimeSinceStartup();
        network->LoadInterstitial();
        // Small frames keep the measured latency within 0.01 seconds of the drawn one.
        while (events.empty()) {
            loop.Step(0.01f);
        }
        latencies.push_back(loop.GetClock().RealtimeSinceStartup() - start);
        ready += TakeEvents().front() == "interstitial ready" ? 1 : 0;
        if (network->IsInterstitialReady()) {
            network->ShowInterstitial();  // consume it, so the next load is a real one
            // Waits out the countdown of 5 seconds, since an earlier press would leave the ad
            // open. The frame after the press delivers the closed callback, which is then dropped
            // so that the next round starts with an empty list.
            Run(5.0);
            network->PressClose();
            Run(0.1);
            TakeEvents();
        }
    }
    // At a fill rate of 0.7, 200 loads should give about 140 successes; the bounds accept 121 to
    // 159. The fixed seed makes the draws repeat from run to run.
    EXPECT_GT(ready, 120);
    EXPECT_LT(ready, 160);
    for (double latency : latencies) {
        EXPECT_GE(latency, 0.5 - 1e-6);
        // An answer can come up to one frame of 0.01 seconds after its latency has passed; the
        // other 0.001 is for rounding.
        EXPECT_LE(latency, 1.5 + 0.011);
    }
}

TEST_F(SimulatedAdNetworkTest, InterstitialShowsCountsDownAndClosesOnlyAfterItsCountdown) {
    Make();
    network->Init("key");
    network->LoadInterstitial();
    Run(1.0);
    TakeEvents();

    network->ShowInterstitial();
    EXPECT_TRUE(events.empty());  // callbacks come with the next frame
    ASSERT_TRUE(presenter.shown.has_value());
    EXPECT_EQ(presenter.shown->kind, FullScreenAdKind::Interstitial);
    // Showing uses up the loaded ad at once, so a further show needs a new load.
    EXPECT_FALSE(network->IsInterstitialReady());
    loop.Step(0.1f);
    EXPECT_EQ(TakeEvents(), (Events{"interstitial shown"}));
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0], (AdImpressionRecord{"interstitial", "Simulated", 0.012}));

    Run(4.0);
    // One frame and 4.0 seconds make 4.1, which leaves 0.9 of the 5.
    EXPECT_NEAR(presenter.secondsLeft, 0.9f, 1e-3);
    EXPECT_FALSE(presenter.closable);
    presenter.onClose();  // a press while the countdown runs does nothing
    EXPECT_TRUE(presenter.shown.has_value());

    Run(1.0);
    EXPECT_TRUE(presenter.closable);
    // At 5.1 seconds the same press hides the ad within the call; only the callback waits for a
    // frame.
    presenter.onClose();
    EXPECT_FALSE(presenter.shown.has_value());
    EXPECT_EQ(network->FullScreenAd(), std::nullopt);
    loop.Step(0.1f);
    EXPECT_EQ(TakeEvents(), (Events{"interstitial closed"}));
}

TEST_F(SimulatedAdNetworkTest, ShowWithoutAReadyInterstitialFailsOnTheNextFrame) {
    Make();
    network->Init("key");
    // Init loads a rewarded video but no interstitial, so there is nothing to show here.
    network->ShowInterstitial();
    loop.Step(0.1f);
    EXPECT_EQ(TakeEvents(), (Events{"interstitial show failed: no interstitial is loaded"}));
    EXPECT_FALSE(presenter.shown.has_value());
}

TEST_F(SimulatedAdNetworkTest, RewardedVideoGrantsItsRewardWhenTheCountdownEndsAndReloads) {
    Make();
    network->Init("key");
    Run(1.0);
    EXPECT_EQ(TakeEvents(), (Events{"available"}));

    network->ShowRewardedVideo();
    loop.Step(0.1f);
    EXPECT_EQ(TakeEvents(), (Events{"unavailable", "rewarded opened"}));
    EXPECT_TRUE(presenter.closable);  // can be left at any time
    // With the first frame this makes 9.9 seconds, just short of the reward at 10; the next 0.2
    // seconds cross it.
    Run(9.8);
    EXPECT_TRUE(events.empty());
    Run(0.2);
    EXPECT_EQ(TakeEvents(), (Events{"rewarded"}));
    // Earning the reward does not end the ad: it stays open until it is closed, and the reward is
    // not granted twice.
    Run(3.0);
    EXPECT_TRUE(network->PressClose());
    loop.Step(0.1f);
    EXPECT_EQ(TakeEvents(), (Events{"rewarded closed"}));
    // The next load starts with the close and needs only its latency, not the 30 second delay that
    // follows a failed load.
    Run(1.0);
    EXPECT_EQ(TakeEvents(), (Events{"available"}));
    EXPECT_EQ(impressions.back(), (AdImpressionRecord{"rewarded_video", "Simulated", 0.025}));
}

TEST_F(SimulatedAdNetworkTest, RewardedVideoLeftEarlyGrantsNothing) {
    Make();
    network->Init("key");
    Run(1.0);
    network->ShowRewardedVideo();
    Run(3.0);
    TakeEvents();
    EXPECT_TRUE(network->PressClose());
    // Together with the 3 seconds watched, this goes well past the 10 second mark, so a countdown
    // that kept running after the close would show up as "rewarded".
    Run(20.0);
    EXPECT_EQ(TakeEvents(), (Events{"rewarded closed", "available"}));
}

TEST_F(SimulatedAdNetworkTest, FailedRewardedLoadIsRetriedAfterTheReloadDelay) {
    reachability.SetReachable(false);
    Make();
    network->Init("key");
    Run(1.0);
    EXPECT_FALSE(network->IsRewardedVideoAvailable());
    reachability.SetReachable(true);
    // The failed load ended at 1 second, so the retry begins only at 31 and is answered at 32,
    // although the network has been back since the failure.
    Run(30.0);
    // Nothing was taken from the list before, so this also shows that the failed rewarded load
    // reported no event.
    EXPECT_TRUE(events.empty());
    Run(1.0);
    EXPECT_EQ(TakeEvents(), (Events{"available"}));
}

TEST_F(SimulatedAdNetworkTest, BannerLoadsShowsOnceAndHides) {
    Make();
    network->Init("key");
    Run(1.0);
    TakeEvents();
    network->DisplayBanner();  // nothing loaded yet
    EXPECT_FALSE(network->IsBannerShown());

    network->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    Run(1.0);
    EXPECT_EQ(TakeEvents(), (Events{"banner loaded"}));
    network->DisplayBanner();
    // The repeated call must count no second impression and must not reach the presenter again, as
    // the log below confirms.
    network->DisplayBanner();
    loop.Step(0.1f);
    EXPECT_TRUE(network->IsBannerShown());
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].adUnit, "banner");
    network->HideBanner();
    EXPECT_EQ(presenter.log, (Events{"banner Simulated banner", "banner hidden"}));
}

TEST_F(SimulatedAdNetworkTest, AdsRunAndCloseWithoutAPresenter) {
    Make();
    // Removes the presenter that Make installed. The network keeps the countdown itself, so the ad
    // still becomes closable after 5 seconds.
    network->SetPresenter(nullptr);
    network->Init("key");
    network->LoadInterstitial();
    Run(1.0);
    network->ShowInterstitial();
    Run(5.0);
    EXPECT_EQ(network->FullScreenAd(), FullScreenAdKind::Interstitial);
    EXPECT_TRUE(network->CanClose());
    EXPECT_TRUE(network->PressClose());
    // The first press ended the ad, so there is nothing left to close and the result is false.
    EXPECT_FALSE(network->PressClose());
}

}  // namespace
}  // namespace Platform
