/*
 * Drives the analytics controller against a recording service, a captured log and an in-memory
 * store, and compares exact events, log lines and saved numbers. Some tests call the controller
 * directly on an AnalyticsRun; others put it in a scene as a component and raise advertising or
 * group events for it to pick up. The ad tests take both kinds of ad from one table, so the same
 * steps check each. The retention test rebuilds the loop and the run over one store, so what a
 * later run knows of an earlier one comes from saved values.
 */
#include "analytics/game_analytics_controller.h"

#include <gtest/gtest.h>

#include "platform/reactive/reactive_property.h"

#include <string>
#include <vector>

#include "analytics/analytics_test_support.h"
#include "analytics/game_analytics.h"
#include "game/events/game_events.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace Game::Analytics {
namespace {

using Advertising::RewardedFailedType;
using Testing::AdvertisingEventsRaiser;
using Testing::AnalyticsRun;
using Testing::FakeAnalyticsService;

// Filtering by level keeps warnings and errors out of the exact comparisons, and the lines stay in
// the order they were logged.
std::vector<std::string> InfoLines(const Platform::CaptureLogSink& log) {
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) {
        if (entry.level == Platform::LogLevel::Info) {
            lines.push_back(entry.message);
        }
    }
    return lines;
}

// Members are built from top to bottom and run's constructor takes the store and the loop by
// reference, so run has to come after both.
struct AnalyticsFixture : ::testing::Test {
    Platform::FrameLoop loop;
    Platform::MemoryPreferenceStore store;
    AnalyticsRun run{store, loop};
};

// The log text is compared to the character: parameters follow in the order given, each as a name,
// " : ", the value, a space and a newline. An event without parameters gets no newline at all.
TEST_F(AnalyticsFixture, EventsAreLoggedInTheirFixedFormAndSentUnchanged) {
    Platform::CaptureLogSink log;
    const Platform::AnalyticsParameters parameters{
        {"level_num", 1}, {"mode", "level_general"}, {"time", 2.5f}};
    run.controller.SendEvent(GameAnalytics::Keys::LEVEL_FINISH, parameters);
    run.controller.SendEvent("Retentionsd_0_day");
    // Switching the log off must not stop sending: Level_start is missing from the expected log
    // lines but is the third event at the service.
    run.controller.SetLogEvents(false);
    run.controller.SendEvent(GameAnalytics::Keys::LEVEL_START);

    EXPECT_EQ(InfoLines(log),
              (std::vector<std::string>{
                  "Log Event: Level_finish\nlevel_num : 1 \nmode : level_general \ntime : 2.5 \n",
                  "Log Event: Retentionsd_0_day",
              }));
    EXPECT_EQ(run.service.events, (std::vector<FakeAnalyticsService::Event>{
                                      {"Level_finish", parameters, true},
                                      {"Retentionsd_0_day", {}, false},
                                      {"Level_start", {}, false},
                                  }));
}

// What is tried while sharing is off is dropped, not queued: after the switch only the new
// Level_start arrives, with no late group or retention event.
TEST_F(AnalyticsFixture, WithSharingOffNothingIsLoggedOrSentUntilItIsOnAgain) {
    Platform::ReactiveProperty<bool> shareUsageData(false);
    // The controller is tied to the property once. The later SetValue(true) takes effect with no
    // further call to the controller.
    run.controller.FollowSharingChoice(shareUsageData);
    Platform::CaptureLogSink log;
    run.controller.SendEvent(GameAnalytics::Keys::LEVEL_START, {{"level_num", 1}});
    run.controller.OnGroupRecieved("7");
    run.controller.SetUserProperty("Interstitial_count", 2);
    run.controller.CheckRetention();
    EXPECT_TRUE(InfoLines(log).empty());
    EXPECT_TRUE(run.service.events.empty()) << "neither the level, the group nor the retention event goes";

    shareUsageData.SetValue(true);
    run.controller.SendEvent(GameAnalytics::Keys::LEVEL_START);
    EXPECT_EQ(run.service.Names(), (std::vector<std::string>{"Level_start"}));
    EXPECT_EQ(InfoLines(log), (std::vector<std::string>{"Log Event: Level_start"}));
}

TEST(GameAnalyticsControllerTest, TheGroupIsSentOnceAsItsOwnEventAndItsUserPropertyLoggedOnlyWithTheHook) {
    for (bool withAmplitude : {true, false}) {
        SCOPED_TRACE(withAmplitude ? "with the Amplitude hook" : "without it");
        Platform::FrameLoop loop;
        Platform::MemoryPreferenceStore store;
        AnalyticsRun run(store, loop, withAmplitude);
        // The wall clock stands still at 09:00 local time, so the first launch date and the Now it
        // is compared with are equal to the tick.
        loop.GetClock().SetWallClock([] { return Testing::LocalMarch2025(3, 9); });
        loop.GetClock().SetFixedUtcOffset(std::chrono::hours(2));
        Platform::CaptureLogSink log;
        run.controller.OnGroupRecieved("7");

        // The hook changes only the log. With or without it the service gets a single Groupid_7
        // event, which has the group in its name and no parameters.
        std::vector<std::string> expected{"Log Event: Groupid_7"};
        if (withAmplitude) {
            expected.push_back("Log User Property: Group_iD\n7");
        }
        EXPECT_EQ(InfoLines(log), expected);
        EXPECT_EQ(run.service.events, (std::vector<FakeAnalyticsService::Event>{{"Groupid_7", {}, false}}));
        EXPECT_EQ(run.saves.FirstLaunchDate().Value(), DateTime::Now(loop.GetClock()));
    }
}

// The two kinds of ad share one shape: their raisers, event names and counter keys.
struct AdKind {
    const char* name;
    // Plain function pointers are enough because the advertising events belong to the class: the
    // lambdas capture nothing and need no manager object.
    void (*show)(const std::string& placement);
    void (*fail)(const std::string& placement, RewardedFailedType type);
    void (*prepared)(float latency);
    const char* event;
    const char* userProperty;
    std::string_view totalKey, showKey, noAdsKey, noInternetKey;
};

// A new kind of ad is covered by adding a row, as long as its saved counters follow the same
// rules. The restart and disabling tests use row 0, the interstitial, so the order matters to
// them.
const AdKind AD_KINDS[] = {
    {"interstitial", [](const std::string& p) { AdvertisingEventsRaiser::ShowInterstitialEvent().Raise(p); },
     [](const std::string& p, RewardedFailedType t) {
         AdvertisingEventsRaiser::InterstitialFailed().Raise(p, t);
     },
     [](float latency) { AdvertisingEventsRaiser::InterstitialPrepared().Raise(latency); },
     "Interstitial_show", "Interstitial_count", Saves::INTERSTITAL_TOTAL_KEY, Saves::INTERSTITIAL_SHOW_KEY,
     Saves::INTERSTITIAL_NO_ADS_FAIL_COUNT_KEY, Saves::INTERSTITIAL_NO_INTERNET_FAIL_COUNT_KEY},
    {"rewarded", [](const std::string& p) { AdvertisingEventsRaiser::StartShowRewarded().Raise(p); },
     [](const std::string& p, RewardedFailedType t) {
         AdvertisingEventsRaiser::RewardedShowFailed().Raise(p, t);
     },
     [](float latency) { AdvertisingEventsRaiser::RewardedPrepared().Raise(latency); }, "Video_show",
     "Video_count", Saves::REWARDED_TOTAL_KEY, Saves::REWARDED_SHOW_KEY,
     Saves::REWARDED_NO_ADS_FAIL_COUNT_KEY, Saves::REWARDED_NO_INTERNET_FAIL_COUNT_KEY},
};

// The controller as it lives in the start scene: enabled, so it listens to the advertising events.
struct SceneAnalyticsFixture : AnalyticsFixture {
    // These three depend on their order: the scene comes from the manager and the controller from
    // the scene. The inherited loop, store and run are built earlier and destroyed later than the
    // scene. The inherited run has a controller too, but the one under test is the component,
    // which the plain name controller refers to.
    Platform::SceneManager scenes;
    Platform::Scene& startScene = scenes.CreateScene("Start", 0);
    GameAnalyticsController& controller =
        startScene.CreateObject("Analytics").AddComponent<GameAnalyticsController>();
    FakeAnalyticsService service;

    // The component shares the run's saves and hook but sends to this fixture's own service, so
    // the tests look at service and not at run.service.
    SceneAnalyticsFixture() {
        controller.Construct(service, run.analyticsSaves, loop.GetScheduler(), &run.amplitude);
    }
    // The fallback of -1 tells a counter that was never written from one that was reset to 0.
    int Stored(std::string_view key) const { return store.GetInt(key, -1); }
};

// Failures are silent when they happen and only add to saved counters. The next show carries them
// out as parameters and sets them back to zero, while the total keeps growing.
TEST_F(SceneAnalyticsFixture, AShowReportsTheFailuresSinceTheLastShowThenClearsThem) {
    for (const AdKind& kind : AD_KINDS) {
        SCOPED_TRACE(kind.name);
        // One controller and one service serve both rows, so the interstitial's event has to go
        // before the rewarded row is checked.
        service.events.clear();
        kind.fail("Interstitial_after_result", RewardedFailedType::NoVideoAvailable);
        kind.fail("Interstitial_after_result", RewardedFailedType::NoInternet);
        kind.fail("Interstitial_after_result", RewardedFailedType::NoVideoAvailable);
        // A failure of type None counts towards the total but towards neither reason: four
        // failures give a total of 4, with 2 for no ads and 1 for no internet.
        kind.fail("Interstitial_after_result", RewardedFailedType::None);
        EXPECT_TRUE(service.events.empty());
        EXPECT_EQ(Stored(kind.totalKey), 4);
        EXPECT_EQ(Stored(kind.noAdsKey), 2);
        EXPECT_EQ(Stored(kind.noInternetKey), 1);

        kind.prepared(1.5f);
        Platform::CaptureLogSink log;
        kind.show("Interstitial_before_result");
        // "count" is the number of shows, not of tries, so it is 1 although the total reaches 5
        // with this show. The placement is the show's own, not the one the failures were raised
        // with.
        const Platform::AnalyticsParameters expected{{"count", 1},
                                                     {"placement", "Interstitial_before_result"},
                                                     {"no_ads_fail", 2},
                                                     {"no_inet_fail", 1},
                                                     {"latency", 1.5f}};
        EXPECT_EQ(service.events, (std::vector<FakeAnalyticsService::Event>{{kind.event, expected, true}}));
        // The user property is logged after the event itself, which is why the last line is
        // checked. Its value is the show count, 1.
        EXPECT_EQ(InfoLines(log).back(), std::string("Log User Property: ") + kind.userProperty + "\n1");
        EXPECT_EQ(Stored(kind.totalKey), 5);
        EXPECT_EQ(Stored(kind.showKey), 1);
        EXPECT_EQ(Stored(kind.noAdsKey), 0);
        EXPECT_EQ(Stored(kind.noInternetKey), 0);
    }
}

TEST_F(SceneAnalyticsFixture, CountersSurviveARestartAndLatenciesDoNot) {
    AD_KINDS[0].prepared(2.0f);
    AD_KINDS[0].show("Interstitial_after_result");
    // The first controller must stop listening before the second show, or both would count it in
    // the same store. The controller reference must not be used from here on.
    scenes.UnloadSceneNow(startScene);

    AnalyticsRun nextRun(store, loop);
    Platform::Scene& scene = scenes.CreateScene("Start", 0);
    auto& restarted = scene.CreateObject("Analytics").AddComponent<GameAnalyticsController>();
    FakeAnalyticsService nextService;
    restarted.Construct(nextService, nextRun.analyticsSaves, loop.GetScheduler(), nullptr);
    AD_KINDS[0].show("Interstitial_after_result");
    ASSERT_EQ(nextService.events.size(), 1u);
    // The saved show count goes on from 1 to 2. The latency of 2.0 was held only in memory, so the
    // new controller reports 0.0 until an ad is prepared again.
    EXPECT_EQ(*nextService.events[0].parameters.Find("count"), Platform::AnalyticsValue(2));
    EXPECT_EQ(*nextService.events[0].parameters.Find("latency"), Platform::AnalyticsValue(0.0f));
}

TEST_F(SceneAnalyticsFixture, ADisabledControllerHearsNothing) {
    controller.SetEnabled(false);
    AD_KINDS[0].show("Interstitial_after_result");
    Events::GameEvents::OnGroupRecieved().OnNext("3");
    EXPECT_TRUE(service.events.empty());
    // Still -1: the show that was missed did not touch the saved counter either.
    EXPECT_EQ(Stored(Saves::INTERSTITIAL_SHOW_KEY), -1);

    controller.SetEnabled(true);
    // The group raised while the controller was disabled is not replayed on enabling, so the list
    // holds one Groupid_3, from this second call.
    Events::GameEvents::OnGroupRecieved().OnNext("3");
    EXPECT_EQ(service.Names(), (std::vector<std::string>{"Groupid_3"}));
}

// Runs of the game on given local days and hours; each run checks retention once, a second after start.
struct RetentionCase {
    const char* name;
    std::vector<std::pair<int, int>> runs;  // (day of March 2025, hour)
    std::vector<std::string> sent;
};

// The cases pin down how days are counted. From 10 March 08:00 to 15 March 07:00 is 4 days and 23
// hours and is reported as day 5, yet 36 hours, from 10 March 18:00 to 12 March 06:00, is not
// reported as day 2. Counting calendar dates or full 24-hour periods would each break one of them.
// A clock set back sends nothing.
TEST(GameAnalyticsRetentionTest, EachDayIsReportedOnceAndSkippedDaysNever) {
    const RetentionCase cases[] = {
        {"first run at 08:00",
         {{10, 8}, {11, 9}, {11, 20}, {15, 7}},
         {"Retentionsd_0_day", "Retentionsd_1_day", "Retentionsd_5_day"}},
        {"first run at 18:00", {{10, 18}, {11, 23}, {12, 6}}, {"Retentionsd_0_day", "Retentionsd_1_day"}},
        {"clock set back", {{10, 8}, {5, 8}}, {"Retentionsd_0_day"}},
    };
    for (const RetentionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The store lives for the whole case, while the loop and the run are made anew for each
        // start, as in a real restart.
        Platform::MemoryPreferenceStore store;
        std::vector<std::string> sent;
        for (const auto& [day, hour] : c.runs) {
            Platform::FrameLoop loop;
            // The offset has to match the two hours LocalMarch2025 subtracts: 08:00 local is
            // handed over as 06:00 UTC and read back as 08:00.
            loop.GetClock().SetFixedUtcOffset(std::chrono::hours(2));
            loop.GetClock().SetWallClock(
                [day = day, hour = hour] { return Testing::LocalMarch2025(day, hour); });
            AnalyticsRun run(store, loop);
            run.controller.Initialize();
            run.controller.Initialize();  // start-up calls it once; a second call starts nothing more
            loop.Step(0.5f);
            EXPECT_TRUE(run.service.events.empty());  // a second has not passed yet
            loop.Step(0.5f);
            loop.Step(0.5f);
            // Names are gathered over the runs of a case, so a start that reports nothing simply
            // adds nothing to the list.
            for (const std::string& name : run.service.Names()) {
                sent.push_back(name);
            }
        }
        EXPECT_EQ(sent, c.sent);
        // The fallback is 1, so reading 0 proves the flag was written.
        EXPECT_EQ(store.GetInt(Saves::IS_FIRST_RUN_KEY, 1), 0);
    }
}

TEST(GameAnalyticsRetentionTest, AFirstRunDateFarInTheFutureReportsNothing) {
    Platform::MemoryPreferenceStore store;
    Platform::FrameLoop loop;
    loop.GetClock().SetWallClock([] { return Testing::LocalMarch2025(10, 8); });
    // 9000-01-01, as a damaged or tampered entry might hold it.
    const DateTime farFuture(2'838'727'584'000'000'000, DateTimeKind::Local);
    // Both entries go in before the run is made, so the controller meets them as the leftovers of
    // an earlier run. With the flag at 0 the date counts as already recorded.
    store.SetString(Saves::FIRST_RUN_DATE_KEY, farFuture.ToBinaryText(loop.GetClock()));
    store.SetInt(Saves::IS_FIRST_RUN_KEY, 0);
    AnalyticsRun run(store, loop);
    run.controller.CheckRetention();
    EXPECT_TRUE(run.service.events.empty());
    // The last reported day stays unwritten too, so an unusable date leaves no day number behind
    // for later checks.
    EXPECT_EQ(store.GetInt(Saves::LAST_RETENTION_DAY_KEY, -1), -1);
}

}  // namespace
}  // namespace Game::Analytics
