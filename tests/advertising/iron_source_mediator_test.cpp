/*
 * Exercises the ironSource mediator against a scripted ad network, and ends with a short check of
 * how the MoPub mediator keeps its ad units. Calls go from the mediator into the fake, which lists
 * them. Callbacks go the other way when a test pushes a value into one of the fake's subjects, and
 * the mediator turns them into its own events, which the fixture logs as text. Retry delays and
 * latencies are measured on the frame loop's clock, so time passes only in Run. Most tests call
 * Initialize first, because that starts the first load and the latency measurement.
 */
#include "advertising/iron_source_mediator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advertising/mopub_mediator.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/reactive/composite_disposable.h"
#include "platform/reactive/subject.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace Advertising {
namespace {

using Lines = std::vector<std::string>;

// An ad network whose answers the test gives: it records the calls and fires callbacks on request.
class FakeAdNetwork final : public Platform::IAdNetwork {
public:
    // The clock is kept by reference and must outlive the network. It is the frame loop's own
    // clock, so load times can be compared directly with times read in a test.
    explicit FakeAdNetwork(const Platform::Clock& clock) : _clock(clock) {}

    void Init(std::string_view appKey) override { calls.push_back("Init " + std::string(appKey)); }
    void LoadInterstitial() override {
        calls.push_back("LoadInterstitial");
        loadTimes.push_back(_clock.RealtimeSinceStartup());
    }
    // Readiness is a plain flag set by the test. Pushing a value into the ready subject does not
    // change it, so a test that needs both must do both.
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
    // Only the position is recorded; the size is ignored.
    void LoadBanner(Platform::BannerSize, Platform::BannerPosition position) override {
        calls.push_back(position == Platform::BannerPosition::Bottom ? "LoadBanner bottom"
                                                                     : "LoadBanner top");
    }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }

    // The mediator gets read-only views for subscribing, while the test pushes values through the
    // public subjects behind them.
    const Platform::IObservable<Platform::Unit>& InterstitialShowSucceeded() const override {
        return showSucceeded;
    }
    const Platform::IObservable<std::string>& InterstitialShowFailed() const override { return showFailed; }
    const Platform::IObservable<Platform::Unit>& InterstitialReady() const override { return ready; }
    const Platform::IObservable<Platform::Unit>& InterstitialClosed() const override { return closed; }
    const Platform::IObservable<std::string>& InterstitialLoadFailed() const override { return loadFailed; }
    const Platform::IObservable<Platform::Unit>& RewardedVideoRewarded() const override { return rewarded; }
    const Platform::IObservable<Platform::Unit>& RewardedVideoOpened() const override { return opened; }
    const Platform::IObservable<bool>& RewardedVideoAvailabilityChanged() const override {
        return availability;
    }
    const Platform::IObservable<Platform::Unit>& RewardedVideoClosed() const override {
        return rewardedClosed;
    }
    const Platform::IObservable<std::optional<Platform::AdImpressionRecord>>& ImpressionSucceeded()
        const override {
        return impression;
    }
    const Platform::IObservable<Platform::Unit>& BannerLoaded() const override { return bannerLoaded; }
    const Platform::IObservable<std::string>& BannerLoadFailed() const override { return bannerFailed; }

    Platform::Subject<Platform::Unit> showSucceeded, ready, closed, rewarded, opened, rewardedClosed,
        bannerLoaded;
    Platform::Subject<std::string> showFailed, loadFailed, bannerFailed;
    Platform::Subject<bool> availability;
    Platform::Subject<std::optional<Platform::AdImpressionRecord>> impression;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    Lines calls;
    std::vector<double> loadTimes;

private:
    const Platform::Clock& _clock;
};

class IronSourceMediatorTest : public ::testing::Test {
protected:
    // The keys are set before a test can call Initialize, which passes one of them to the network.
    IronSourceMediatorTest() {
        mediator.SetApiKeys("android-key", "ios-key");
        // The text is captured by value, since the helper's parameter no longer exists when an
        // event fires.
        auto line = [this](std::string text) { return [this, text] { events.push_back(text); }; };
        auto failure = [this](std::string text) {
            return [this, text](RewardedFailedType type) {
                events.push_back(text + " " + std::string(ToString(type)));
            };
        };
        auto latency = [this](std::string text) {
            return [this, text](float seconds) { events.push_back(text + " " + std::to_string(seconds)); };
        };
        // Impressions are kept whole in a list of their own, so their fields can be compared; they
        // do not appear among the text events.
        hooks.Add(mediator.OnImpressionDataRecieved().Subscribe(
            [this](const ImpressionData& data) { impressions.push_back(data); }));
        hooks.Add(mediator.OnRewardedShowFailed().Subscribe(failure("rewardedFailed")));
        hooks.Add(mediator.OnInterstitialFailed().Subscribe(failure("interstitialFailed")));
        hooks.Add(mediator.OnTryShowInterstitial().Subscribe(line("tryInterstitial")));
        hooks.Add(mediator.OnShowInterstitial().Subscribe(line("showInterstitial")));
        hooks.Add(mediator.OnCloseInterstitial().Subscribe(line("closeInterstitial")));
        hooks.Add(mediator.OnTryShowRewarded().Subscribe(line("tryRewarded")));
        hooks.Add(mediator.OnStartShowRewarded().Subscribe(line("startRewarded")));
        hooks.Add(mediator.OnClosedRewarded().Subscribe(line("closedRewarded")));
        hooks.Add(mediator.OnInterstitialPrepared().Subscribe(latency("interstitialPrepared")));
        hooks.Add(mediator.OnRewardedPrepared().Subscribe(latency("rewardedPrepared")));
    }

    void Run(double seconds) {
        // Steps in quarters of a second; adding 0.5 rounds to the nearest whole number of frames.
        // Run(1.5) gives 6.5, cut to 6 frames. A quarter is exact in binary, so the summed times
        // stay exact and can be compared without drift.
        for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) {
            loop.Step(0.25f);
        }
    }
    Lines TakeEvents() { return std::exchange(events, {}); }

    // The order of these members matters. The network needs the loop's clock, and the mediator
    // uses the network, the reachability and the scheduler. The scene manager is declared after
    // them and so is destroyed first.
    Platform::FrameLoop loop;
    FakeAdNetwork network{loop.GetClock()};
    Platform::FixedNetworkReachability reachability{true};
    Platform::SceneManager scenes;
    Platform::SceneObject& object = scenes.CreateScene("Start", 0).CreateObject("Advertising");
    IronSourceMediator& mediator =
        object.AddComponent<IronSourceMediator>(network, reachability, loop.GetScheduler());
    Platform::CompositeDisposable hooks;
    Lines events;
    std::vector<ImpressionData> impressions;
};

// Of the two keys set by the fixture this build passes the Android one, and the network is
// initialised before the first load is asked for.
TEST_F(IronSourceMediatorTest, InitialisesTheNetworkWithTheAppKeyAndLoadsAnInterstitial) {
    mediator.Initialize();
    EXPECT_EQ(network.calls, (Lines{"Init android-key", "LoadInterstitial"}));
}

// The delay doubles with each failure in a row and stops growing at 64 s: attempt 1 waits 2 s,
// attempt 6 waits 64 s, and attempt 7 waits 64 s again. The attempt counter itself goes on past
// the cap, which is why it reads 7.
TEST_F(IronSourceMediatorTest, FailedLoadsBackOffFromTwoToSixtyFourSecondsAndReadyResetsIt) {
    mediator.Initialize();
    const double delays[] = {2, 4, 8, 16, 32, 64, 64};
    for (double delay : delays) {
        const double failedAt = loop.GetClock().RealtimeSinceStartup();
        // Counted before the failure is reported, so an immediate retry would be noticed as well.
        const std::size_t loads = network.loadTimes.size();
        network.loadFailed.OnNext("no fill");
        // Stops one frame short of the delay, then runs that last frame, which pins the retry to a
        // single frame.
        Run(delay - 0.25);
        ASSERT_EQ(network.loadTimes.size(), loads) << "retried before " << delay << " s";
        Run(0.25);
        ASSERT_EQ(network.loadTimes.size(), loads + 1) << "no retry after " << delay << " s";
        EXPECT_DOUBLE_EQ(network.loadTimes.back() - failedAt, delay);
    }
    EXPECT_EQ(mediator.InterstitialRetryAttempt(), 7);
    EXPECT_TRUE(events.empty());  // failures raise nothing

    // A successful load sets the counter to zero, so the next failure waits 2 s again instead of
    // 64 s.
    network.ready.OnNext({});
    EXPECT_EQ(mediator.InterstitialRetryAttempt(), 0);
    const double failedAt = loop.GetClock().RealtimeSinceStartup();
    network.loadFailed.OnNext("no fill");
    Run(2.0);
    EXPECT_DOUBLE_EQ(network.loadTimes.back() - failedAt, 2.0);
}

// The first load is requested at 0 s and a failed show requests another at 3 s. Ready arrives at
// 4.5 s, and the latency is 1.5 s because it counts from the later request.
TEST_F(IronSourceMediatorTest, InterstitialLatencyRunsFromTheLastLoadRequest) {
    mediator.Initialize();
    Run(3.0);
    network.showFailed.OnNext("broken");  // asks for a new load at 3 s
    // A show that the network reports as failed raises no event; its visible effect is the new
    // load.
    EXPECT_TRUE(events.empty());
    Run(1.5);
    network.ready.OnNext({});
    EXPECT_EQ(TakeEvents(), (Lines{"interstitialPrepared 1.500000"}));
}

// The try event comes before the outcome. With nothing ready, the reason depends on the
// connection: NoVideoAvailable when the internet is reachable, NoInternet when it is not.
TEST_F(IronSourceMediatorTest, ShowInterstitialWithNothingReadyTriesThenFailsByReachability) {
    mediator.Initialize();
    mediator.ShowInterstitial();
    reachability.SetReachable(false);
    mediator.ShowInterstitial();
    EXPECT_EQ(TakeEvents(), (Lines{"tryInterstitial", "interstitialFailed NoVideoAvailable",
                                   "tryInterstitial", "interstitialFailed NoInternet"}));

    // The connection is still off here, and the show goes through all the same: reachability only
    // picks the reason for a failure. Closing the ad then loads the next one.
    network.interstitialReady = true;
    network.calls.clear();
    mediator.ShowInterstitial();
    network.showSucceeded.OnNext({});
    network.closed.OnNext({});
    EXPECT_EQ(TakeEvents(), (Lines{"tryInterstitial", "showInterstitial", "closeInterstitial"}));
    EXPECT_EQ(network.calls, (Lines{"ShowInterstitial", "LoadInterstitial"}));
}

// Opening the video runs the start callback, the reward is only noted, and closing delivers the
// result. A video closed without a reward therefore reports false, which could not be known any
// earlier.
TEST_F(IronSourceMediatorTest, RewardedResultIsDeliveredOnceWhenTheVideoCloses) {
    mediator.Initialize();
    network.rewardedAvailable = true;
    std::vector<bool> results;
    int started = 0;
    for (bool granted : {false, true}) {
        mediator.ShowRewarded([&](bool earned) { results.push_back(earned); }, [&] { ++started; });
        network.opened.OnNext({});
        if (granted) {
            network.rewarded.OnNext({});
        }
        network.rewardedClosed.OnNext({});
    }
    // The closed event is raised again for this one, but the completion callback has already been
    // used up, so the results still number two.
    network.rewardedClosed.OnNext({});  // a stray close delivers nothing more
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(TakeEvents(), (Lines{"tryRewarded", "startRewarded", "closedRewarded", "tryRewarded",
                                   "startRewarded", "closedRewarded", "closedRewarded"}));
}

// The order is the reverse of the interstitial's: the failure is reported first and the try event
// follows. Neither callback runs, so a caller can't count on its completion to learn of this
// failure.
TEST_F(IronSourceMediatorTest, ShowRewardedWithNothingAvailableFailsThenTriesAndKeepsItsCallbacks) {
    mediator.Initialize();
    bool completed = false;
    bool started = false;
    reachability.SetReachable(false);
    mediator.ShowRewarded([&](bool) { completed = true; }, [&] { started = true; });
    EXPECT_EQ(TakeEvents(), (Lines{"rewardedFailed NoInternet", "tryRewarded"}));
    EXPECT_FALSE(started);
    EXPECT_FALSE(completed);
}

// Initialised at 1 s and available at 3 s gives 2.0 s. The video closes at 13 s and the next is
// available at 13.5 s, which gives 0.5 s; the ten seconds it was on screen are not counted.
TEST_F(IronSourceMediatorTest, RewardedLatencyRunsFromInitialisationOrTheLastClose) {
    Run(1.0);
    mediator.Initialize();
    Run(2.0);
    // Losing availability raises no event; only the change to true reports a latency.
    network.availability.OnNext(false);
    network.availability.OnNext(true);
    // The availability event does not set this flag, and the mediator asks the network for it when
    // showing.
    network.rewardedAvailable = true;
    mediator.ShowRewarded(nullptr, nullptr);
    Run(10.0);
    network.rewardedClosed.OnNext({});
    Run(0.5);
    network.availability.OnNext(true);
    EXPECT_EQ(TakeEvents(), (Lines{"rewardedPrepared 2.000000", "tryRewarded", "closedRewarded",
                                   "rewardedPrepared 0.500000"}));
}

// A callback without a record is dropped, so three callbacks give two impressions. The field order
// differs between the types: the network's record begins with the ad format and ends with the
// optional revenue, while ImpressionData begins with the revenue and ends with the format.
TEST_F(IronSourceMediatorTest, ImpressionsCarryTheRecordWithRevenueDefaultingToZero) {
    network.impression.OnNext(std::nullopt);
    network.impression.OnNext(Platform::AdImpressionRecord{"rewarded_video", "Net", 0.25});
    network.impression.OnNext(Platform::AdImpressionRecord{"banner", "Net", std::nullopt});
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0], (ImpressionData{0.25, "Net", "rewarded_video"}));
    EXPECT_EQ(impressions[1], (ImpressionData{0.0, "Net", "banner"}));
}

// The mediator remembers readiness from the callbacks: a load request alone does not set it, a
// loaded banner does, and a later failed load clears it again.
TEST_F(IronSourceMediatorTest, BannerReadinessFollowsTheLoadCallbacks) {
    mediator.LoadBanner();
    EXPECT_FALSE(mediator.IsBannerReady());
    network.bannerLoaded.OnNext({});
    EXPECT_TRUE(mediator.IsBannerReady());
    mediator.ShowBanner();
    mediator.HideBanner();
    network.bannerFailed.OnNext("no fill");
    EXPECT_FALSE(mediator.IsBannerReady());
    EXPECT_EQ(network.calls, (Lines{"LoadBanner bottom", "DisplayBanner", "HideBanner"}));
}

// The mediator is never initialised here, so a recorded load could only come from the failure
// callback.
TEST_F(IronSourceMediatorTest, DisabledMediatorHandlesNoCallbacks) {
    mediator.SetEnabled(false);
    network.showSucceeded.OnNext({});
    network.loadFailed.OnNext("no fill");
    // Longer than the first retry delay of 2 s, so a retry scheduled by mistake would show up.
    Run(3.0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(network.loadTimes.empty());
}

// Ad units are created on first lookup. The two queries look up the same unit, so together they
// add one entry, and asking for "inter" adds the second. A repeated lookup returns the same object
// rather than a new one.
TEST(MopubMediatorTest, ReadinessQueriesRegisterTheAbsentUnitOnceAndAreNeverTrue) {
    MopubMediator mediator;
    EXPECT_FALSE(mediator.IsInterstitialReady());
    EXPECT_FALSE(mediator.IsRewardedReady());
    EXPECT_EQ(mediator.AdUnitCount(), 1u);
    MopubMediator::AdsUnitInfo& unit = mediator.GetAdUnit("inter");
    EXPECT_EQ(unit.Status(), MopubMediator::AdsUnitStatus::None);
    EXPECT_EQ(&mediator.GetAdUnit("inter"), &unit);
    EXPECT_EQ(mediator.AdUnitCount(), 2u);
    EXPECT_FALSE(mediator.IsBannerReady());
}

}  // namespace
}  // namespace Advertising
